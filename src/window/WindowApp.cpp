#include "window/WindowApp.h"

#include <imgui.h>

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "import/FolderImport.h"
#include "platform/audio/AudioEngine.h"
#include "platform/control/ControlClient.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/SdlDragWatch.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelAnimator.h"
#include "player/Script.h"
#include "screen/AppCore.h"
#include "screen/Screen.h"
#include "screen/ScreenQuit.h"
#include "shell/GameManager.h"
#include "shell/PanelAnimators.h"
#include "window/OnePlayerAtATime.h"
#include "window/WindowDesktop.h"
#include "window/WindowDisplay.h"
#include "window/WindowLayout.h"
#include "window/WindowMusicImport.h"
#include "window/WindowNotice.h"
#include "window/WindowOverlay.h"
#include "window/WindowPages.h"
#include "window/WindowQueuePanel.h"
#include "window/WindowSharing.h"
#include "window/WindowShell.h"
#include "window/WindowSoftwareStage.h"
#include "window/WindowState.h"
#include "window/WindowTheme.h"
#include "window/WindowVisualSets.h"
#include "window/WindowWidgets.h"

namespace orbitone {

namespace {

// When the swap does not wait for the display (no vsync on a virtual server), frames are held
// to this pace so the loop does not spin a core.
constexpr Uint64 kMinFrameMicros = 1'000'000 / 60;
constexpr double kScreenStepSeconds = 1.0 / 60.0;

bool isPointerEvent(const SDL_Event& e) {
  return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
}

// The display's scale: the drawable's size over the window's (a HiDPI back buffer) or the
// display's dots per inch over 96, whichever is larger, in quarter steps;
// ORBITONE_UI_SCALE overrides it.
float displayScale(SDL_Window* window) {
  if (const char* forced = std::getenv("ORBITONE_UI_SCALE"))
    if (float s = std::strtof(forced, nullptr); s >= 0.5f && s <= 4.0f) return s;
  int w = 0;
  int h = 0;
  int dw = 0;
  int dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  float scale = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 &&
      dpi > 0.0f)
    scale = std::max(scale, dpi / 96.0f);
  return std::clamp(std::round(scale * 4.0f) / 4.0f, 1.0f, 4.0f);
}

// Logged when the song on the player changes, so a run leaves a trace of what it played.
class NowPlayingTrace {
 public:
  void update(const Label* songName) {
    if (!songName || songName->text() == shown_) return;
    shown_ = songName->text();
    if (!shown_.empty()) logInfo("Now playing: ", shown_);
  }

 private:
  std::string shown_;
};

class WindowRun {
 public:
  WindowRun(const AppOptions& options, std::unique_ptr<GraphicsContext> context, WindowProbe* probe)
      : options_(options),
        probe_(probe),
        context_(std::move(context)),
        core_(coreOptions(*context_)),
        runtime_(core_.runtime()),
        input_(core_.input()),
        registry_(core_.registry()),
        parts_(core_.screen()),
        renderer_(*core_.renderer()),
        target_(*context_),
        dragWatch_(context_->window()),
        overlay_(*context_, runtime_),
        shell_(runtime_, parts_, registry_),
        queuePanel_(runtime_, parts_),
        sharing_(parts_.sharing),
        visualSets_(runtime_, parts_, KeyValueStore::settingsOf(runtime_)),
        import_(*parts_.script),
        desktop_(*parts_.script,
                 {[this](const std::vector<std::string>& paths) { return openPaths(paths); },
                  [this] { SDL_RaiseWindow(context_->window()); }, [this] { back(); },
                  parts_.widgets.volume}) {
    // The sound card pulls the mix itself; the core's hook keeps the mixer's poses on the
    // objects'.
    if (WindowSoftwareStage::wanted(*context_))
      softwareStage_ =
          std::make_unique<WindowSoftwareStage>(*context_, runtime_, overlay_, target_);
    else
      renderer_.attach(runtime_, target_);
    // "Add music" is bound to the controller's OpenFolderExplorer, which opens the in-app
    // browser; the desktop's chooser has buttons of its own, drawn beside it.
    shell_.importButtons = [this] { import_.drawEntryPoints(); };
    // The visual-set choice and presets, on the visuals tab.
    shell_.visualSetsSection = [this] { visualSets_.draw(); };
    shell_.queueSection = [this] { queuePanel_.draw(); };
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_Window* window = context_->window();
    SDL_SetWindowMinimumSize(window, theme::kMinWindowWidth, theme::kMinWindowHeight);
    AppServices::setScreenAwakeHandler([](bool awake) {
      if (awake)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    });
    ui::setFonts(&overlay_.fonts());
    restoreState();

    GameManager* game = parts_.shell.game;
    if (game) game->closeSomething = [this] { return closeTopmost(); };
    registerWindowControls();
    if (!options_.controlSocket.empty()) {
      const std::string why =
          desktop_.serveControl(options_.controlSocket, runtime_, registry_, input_, parts_);
      if (!why.empty()) logWarning("No control socket: ", why);
    } else if (const std::string path = defaultControlSocketPath(); !path.empty()) {
      // `orbitone --remote` finds the window here; a second window leaves it to the first.
      const std::string why = desktop_.serveControl(path, runtime_, registry_, input_, parts_);
      if (!why.empty()) logInfo("No control socket for --remote: ", why);
    }
  }

  ~WindowRun() {
    AppServices::setScreenAwakeHandler(nullptr);
    SDL_EnableScreenSaver();
    if (GameManager* game = parts_.shell.game) game->closeSomething = nullptr;
    renderer_.detach();
  }

  int run() {
    // The screen loads on its first frame (start-up reads the playlists) before any music is
    // added, as it does in every run.
    frame();
    // Only now are requests from outside served: files a second start hands over before the
    // screen has read the stored playlists would be added and then replaced by them.
    serving_ = true;
    visualSets_.restore();  // after the switcher's own start
    applyRememberedTab();
    for (const std::string& path : options_.addPaths) import_.addDropped(path);
    import_.endDrop();
    // The files named on the command line are in the list before anything plays.
    while (runningSearch(*parts_.script) && !AppLifecycle::quitRequested()) frame();
    if (!options_.openPaths.empty()) openPaths(options_.openPaths);
    if (options_.play && !parts_.script->_songsList.empty())
      if (SceneObject* first = parts_.script->_songsList.front())
        if (Button* entry = first->component<Button>()) entry->click();

    int frames = 1;
    while (!AppLifecycle::quitRequested()) {
      if (options_.quitAfterFrames > 0 && frames >= options_.quitAfterFrames) break;
      frame();
      ++frames;
    }
    saveState();
    finishRecordingsBeforeQuit(parts_, runtime_);
    const Script& s = *parts_.script;
    if (softwareStage_) logInfo("Frames drawn: ", softwareStage_->framesShown(), " of ", frames);
    logInfo("Window closed after ", frames, " frames",
            s.CurrentSongText && !s.CurrentSongText->text().empty()
                ? " at " + s.currentTime->text() + " of " + s.CurrentSongText->text()
                : std::string());
    return 0;
  }

  Runtime& runtime() { return runtime_; }
  ScreenParts& parts() { return parts_; }
  ControlRegistry& registry() { return registry_; }

 private:
  static AppCore::Options coreOptions(GraphicsContext& context) {
    AppCore::Options options;
    options.clock = FrameClock::Mode::Real;
    options.audio.device = AudioEngine::Device::SoundCard;
    options.graphics = &context;
    return options;
  }

  // Files from the command line or from a second start: searched and added as a drop is,
  // then the first of them plays. False when none of them exists.
  bool openPaths(const std::vector<std::string>& paths) {
    bool any = false;
    // Names come from outside (the command line, another process on the bus): a name too long
    // or a loop of links is an answer here, not an exception.
    std::error_code ec;
    for (const std::string& path : paths) any = any || std::filesystem::exists(path, ec);
    import_.open(paths, [this, paths] { playFirstOf(paths); });
    return any;
  }

  void playFirstOf(const std::vector<std::string>& paths) {
    const Script& s = *parts_.script;
    for (int i = 0; i < s._currentPlayList.TotalSongs(); ++i) {
      const std::string& saved = s._currentPlayList.GetSong(i)->GetSavePath();
      for (const std::string& path : paths) {
        const bool inside = saved.size() > path.size() &&
                            saved.compare(0, path.size(), path) == 0 &&
                            (path.back() == '/' || saved[path.size()] == '/');
        if (saved != path && !inside) continue;
        if (i < static_cast<int>(s._songsList.size()))
          if (Button* entry = s._songsList[static_cast<std::size_t>(i)]->component<Button>())
            entry->click();
        return;
      }
    }
  }

  void restoreState() {
    state_ = WindowState::load(KeyValueStore::settingsOf(runtime_));
    SDL_Window* window = context_->window();
    // A size and place remembered on a larger screen (or a monitor since unplugged) would put
    // part of the window out of reach: keep it on the display it opens on.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) == 0 &&
        usable.w > 0 && usable.h > 0) {
      state_.width = std::min(state_.width, usable.w);
      state_.height = std::min(state_.height, usable.h);
      state_.x = std::clamp(state_.x, usable.x, usable.x + usable.w - state_.width);
      state_.y = std::clamp(state_.y, usable.y, usable.y + usable.h - state_.height);
    }
    SDL_SetWindowSize(window, state_.width, state_.height);
    if (state_.positioned) SDL_SetWindowPosition(window, state_.x, state_.y);
    if (state_.fullscreen) setFullscreen(true);
  }

  // The tab and panels as they were left, once the screen has loaded.
  void applyRememberedTab() {
    ShellParts& s = parts_.shell;
    const auto tab = static_cast<ShellTab>(state_.tab);
    if (tab != s.currentTab()) s.selectTab(tab);
    PanelAnimator* panel = s.panelAnimators[state_.tab];
    if (panel && panel->showing() != state_.panelShown) s.selectTab(tab);
    if (s.chrome && s.chrome->ownActive() != state_.chromeShown) s.chromeToggle->ToggleCanvas();
  }

  void saveState() {
    SDL_Window* window = context_->window();
    WindowState s = state_;
    s.fullscreen = fullscreen_;
    if (!fullscreen_) {
      SDL_GetWindowSize(window, &s.width, &s.height);
      SDL_GetWindowPosition(window, &s.x, &s.y);
    }
    const ShellParts& shell = parts_.shell;
    s.tab = static_cast<int>(shell.currentTab());
    const PanelAnimator* panel = shell.panelAnimators[s.tab];
    s.panelShown = panel && panel->showing();
    s.chromeShown = shell.chrome && shell.chrome->ownActive();
    try {
      s.save(KeyValueStore::settingsOf(runtime_));
    } catch (const std::exception& e) {
      logWarning("Could not remember the window's state: ", e.what());
    }
  }

  void setFullscreen(bool on) {
    SDL_Window* window = context_->window();
    if (on && !fullscreen_) {
      SDL_GetWindowSize(window, &state_.width, &state_.height);
      SDL_GetWindowPosition(window, &state_.x, &state_.y);
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
      fullscreen_ = on;
    else
      logWarning("Fullscreen is not available: ", SDL_GetError());
  }

  // What the window itself shows, for scripts and tests: the drop target while files are
  // dragged over it (and whether this desktop reports drags at all), and the transport bar.
  void registerWindowControls() {
    ControlTarget& window = registry_.addTarget("Window");
    window.addField("dropTarget", [this] { return Json(shell_.dropTargetShown()); });
    window.addField("dragReported", [this] { return Json(dragWatch_.active()); });
    window.addField("barShown", [this] { return Json(shell_.barShown()); });
    // Which of the two players sounds now (the window lets only one at a time).
    window.addField("songsSounding", [this] { return Json(songPlayerSounding(parts_.script)); });
    window.addField("queueSounding", [this] { return Json(queuePlayerSounding(parts_.queue)); });
    // Whether the recording windows' stop and cancel can be pressed now.
    window.addField("videoStopUsable",
                    [this] { return Json(recordingStopUsable(parts_.script->videoFlow())); });
    window.addField("soundStopUsable",
                    [this] { return Json(recordingStopUsable(parts_.script->soundFlow())); });
  }

  // Escape: the in-app file browser closes itself on it; otherwise what the shell has open.
  // False when nothing was.
  bool closeTopmost() { return import_.browserOpen() || shell_.closeTopmost(); }

  void frame() {
    if (probe_) probe_->frameStarting(runtime_, parts_);
    const Uint64 start = SDL_GetPerformanceCounter();
    pumpEvents();
    if (serving_) desktop_.frame(runtime_.clock().rawDeltaTime());
    const double now = runtime_.clock().unscaledTime();
    notice_.update(now);
    if (const std::string* message = notice_.current(now); message && *message != lastNotice_) {
      lastNotice_ = *message;
      shell_.notify(*message, notice_.level());
    }
    overlay_.setScale(displayScale(context_->window()));
    ui::setScale(overlay_.scale());

    // The overlay is laid out between frames, where a control request would act: what the user
    // clicks reaches the widgets before this frame's components run, and they see it at once.
    overlay_.beginFrame();
    WindowShell::Frame f;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    f.display = {display.x, display.y};
    f.scale = overlay_.scale();
    f.choosing = import_.chooserOpen();
    f.fullscreen = fullscreen_;
    f.filesOver = dragWatch_.hover().hovering();
    const WindowLayout layout = shell_.draw(f);
    // The clip queue's own panel shows beside the playlist tab; share and save ask their
    // questions over everything.
    sharing_.draw();
    import_.drawDialogs();
    overlay_.endFrame();
    visualSets_.remember();
    target_.setCentreShift(layout.centreShift);
    if (shell_.wantsFullscreenToggle()) setFullscreen(!fullscreen_);
    if (shell_.wantsLeaveFullscreen()) setFullscreen(false);

    // The screen steps 60 times a second whatever the display's refresh: the orbit's degrees
    // and the analyser's falls are counted in steps.
    runtime_.stepFixed(kScreenStepSeconds);
    onePlayer_.follow(parts_.script, parts_.queue);
    nowPlaying_.update(parts_.script->CurrentSongText);

    const Uint64 elapsed =
        (SDL_GetPerformanceCounter() - start) * 1'000'000 / SDL_GetPerformanceFrequency();
    if (probe_) probe_->frameDone(static_cast<double>(elapsed));
    if (elapsed < kMinFrameMicros)
      SDL_Delay(static_cast<Uint32>((kMinFrameMicros - elapsed) / 1000));
  }

  void pumpEvents() {
    SDL_Event e;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(context_->window(), &width, &height);
    while (SDL_PollEvent(&e)) {
      overlay_.processEvent(e);
      dragWatch_.feed(e);
      if (softwareStage_) softwareStage_->noteInput();
      switch (e.type) {
        case SDL_QUIT:
          back();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) back();
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
          if (softwareStage_ && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                 e.window.event == SDL_WINDOWEVENT_RESTORED))
            softwareStage_->showNext();
          break;
        case SDL_DROPFILE:
          if (e.drop.file) import_.addDropped(e.drop.file);
          SDL_free(e.drop.file);
          break;
        case SDL_DROPCOMPLETE:
          import_.endDrop();
          break;
        case SDL_KEYDOWN:
          // Shortcuts, unless a text field has the keys; Escape is the back key and reaches
          // the app through the input below.
          if (!ImGui::GetIO().WantTextInput && e.key.keysym.sym != SDLK_ESCAPE &&
              e.key.keysym.sym != SDLK_AC_BACK) {
            if (e.key.keysym.sym == SDLK_LEFTBRACKET) visualSets_.stepPreset(-1);
            if (e.key.keysym.sym == SDLK_RIGHTBRACKET) visualSets_.stepPreset(1);
            shell_.key(e.key.keysym.sym, e.key.keysym.mod);
          }
          break;
        case SDL_MOUSEMOTION:
          shell_.pointerMoved();
          break;
        case SDL_MOUSEWHEEL: {
          // Sideways (a tilt wheel, two fingers on a touchpad) turns the tabs.
          const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          if (std::abs(e.wheel.preciseX) > std::abs(e.wheel.preciseY))
            shell_.scrolledSideways(e.wheel.preciseX * flip);
          break;
        }
        case SDL_MULTIGESTURE:
          if (e.mgesture.numFingers >= 2) shell_.fingers(e.mgesture.x * float(width));
          break;
        case SDL_FINGERUP:
          shell_.fingersLifted();
          break;
        default:
          break;
      }
      if (!(isPointerEvent(e) && overlay_.wantsPointer()))
        feedSdlEvent(input_, e, glm::vec2(float(width), float(height)));
    }
    // Some desktops send no completion after a drop; the batch ends with the events anyway.
    import_.endDrop();
  }

  // Closing the window is the back key without the closing of panels: a running recording is
  // finished before the app goes.
  void back() {
    if (GameManager* game = parts_.shell.game)
      game->Back();
    else
      AppLifecycle::requestQuit();
  }

  const AppOptions& options_;
  WindowProbe* probe_;
  std::unique_ptr<GraphicsContext> context_;
  AppCore core_;
  Runtime& runtime_;
  Input& input_;
  ControlRegistry& registry_;
  ScreenParts& parts_;
  Renderer& renderer_;
  WindowTarget target_;
  SdlDragWatch dragWatch_;
  WindowOverlay overlay_;
  WindowShell shell_;
  WindowQueuePanel queuePanel_;
  OnePlayerAtATime onePlayer_;
  WindowSharing sharing_;
  WindowVisualSets visualSets_;
  WindowMusicImport import_;
  WindowDesktop desktop_;
  WindowNotice notice_;
  NowPlayingTrace nowPlaying_;
  WindowState state_;
  std::string lastNotice_;
  bool fullscreen_ = false;
  bool serving_ = false;
  // Set when the GL driver draws on the CPU; the GL renderer then leaves the window alone.
  std::unique_ptr<WindowSoftwareStage> softwareStage_;
};

}  // namespace

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int runWindow(const AppOptions& options, WindowProbe* probe) {
  WindowState remembered = WindowState::load(KeyValueStore::openSettings());
  // Open at a size the screen can show: one remembered on a larger screen would otherwise be
  // cut off, with no resize to tell the layout.
  SDL_Rect usable{};
  if (std::string why = startWindowDisplay(); !why.empty()) {
    // Never a player that plays with no window to show it.
    std::fprintf(stderr, "orbitone: cannot open a window: %s\n", why.c_str());
    return 1;
  }
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    remembered.width = std::min(remembered.width, usable.w);
    remembered.height = std::min(remembered.height, usable.h);
  }
  // Video stays started on the driver that connected until the window is gone: starting it
  // again for the window would be a second connection that can fail where the first did not.
  std::unique_ptr<GraphicsContext> context =
      GraphicsContext::createWindow("Orbitone", remembered.width, remembered.height);
  if (context) SDL_SetWindowMinimumSize(context->window(), kSmallestWindow.x, kSmallestWindow.y);
  if (!context) {
    stopWindowDisplay();
    std::fprintf(stderr, "orbitone: cannot open a window (the log above says why)\n");
    return 1;
  }
  AppLifecycle::resetQuit();
  const int code = WindowRun(options, std::move(context), probe).run();
  stopWindowDisplay();
  return code;
}

}  // namespace orbitone
