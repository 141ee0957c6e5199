#include "app/WindowApp.h"

#include <imgui.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/WindowDesktop.h"
#include "app/WindowMusicImport.h"
#include "app/WindowNotice.h"
#include "app/WindowOverlay.h"
#include "app/WindowPlayerPanel.h"
#include "app/WindowQueuePanel.h"
#include "app/WindowSharing.h"
#include "app/WindowVisualSets.h"
#include "import/FolderImport.h"
#include "platform/audio/AudioEngine.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"
#include "player/Script.h"
#include "screen/AppCore.h"
#include "screen/ScreenQuit.h"

namespace orbitone {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// When the swap does not wait for the display (no vsync on a virtual server), frames are held
// to this pace so the loop does not spin a core.
constexpr Uint64 kMinFrameMicros = 1'000'000 / 60;

bool isPointerEvent(const SDL_Event& e) {
  return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
}

bool isBackKey(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN && !e.key.repeat && keyFromSdl(e.key.keysym.sym) == Key::Escape;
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
  WindowRun(const AppOptions& options, std::unique_ptr<GraphicsContext> context)
      : options_(options),
        context_(std::move(context)),
        core_(coreOptions(*context_)),
        runtime_(core_.runtime()),
        input_(core_.input()),
        registry_(core_.registry()),
        parts_(core_.screen()),
        renderer_(*core_.renderer()),
        target_(*context_),
        overlay_(*context_, runtime_),
        panel_(runtime_, *parts_.script),
        queuePanel_(runtime_, parts_),
        sharing_(parts_.sharing),
        visualSets_(runtime_, parts_.visualSets, KeyValueStore::shared()),
        import_(*parts_.script),
        desktop_(*parts_.script,
                 {[this](const std::vector<std::string>& paths) { return openPaths(paths); },
                  [this] { SDL_RaiseWindow(context_->window()); },
                  [] { AppLifecycle::requestQuit(); }}) {
    // The sound card pulls the mix itself; the core's hook keeps the mixer's poses on the
    // objects'.
    renderer_.attach(runtime_, target_);
    // "Add music" is bound to the controller's OpenFolderExplorer, which opens the in-app
    // browser; the desktop's chooser has buttons of its own.
    panel_.importButtons = [this] { import_.drawEntryPoints(); };
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    if (!options_.controlSocket.empty()) {
      const std::string why =
          desktop_.serveControl(options_.controlSocket, runtime_, registry_, input_);
      if (!why.empty()) logWarning("No control socket: ", why);
    }
  }

  ~WindowRun() { renderer_.detach(); }

  int run() {
    // The screen loads on its first frame (start-up reads the playlists) before any music is
    // added, as it does in every run.
    frame();
    visualSets_.restore();  // after the switcher's own start
    for (const std::string& path : options_.addPaths) import_.addDropped(path);
    import_.endDrop();
    // The files named on the command line are in the list before anything plays.
    while (ImportActivity::current() && !quit_) frame();
    if (!options_.openPaths.empty()) openPaths(options_.openPaths);
    if (options_.play && !parts_.script->_songsList.empty())
      if (SceneObject* first = parts_.script->_songsList.front())
        if (Button* entry = first->component<Button>()) entry->click();

    int frames = 1;
    while (!quit_ && !AppLifecycle::quitRequested()) {
      if (options_.quitAfterFrames > 0 && frames >= options_.quitAfterFrames) break;
      frame();
      ++frames;
    }
    finishRecordingsBeforeQuit(parts_, runtime_);
    const Script& s = *parts_.script;
    logInfo("Window closed after ", frames, " frames",
            s.CurrentSongText && !s.CurrentSongText->text().empty()
                ? " at " + s.currentTime->text() + " of " + s.CurrentSongText->text()
                : std::string());
    return 0;
  }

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
    for (const std::string& path : paths) any = any || std::filesystem::exists(path);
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

  void frame() {
    const Uint64 start = SDL_GetPerformanceCounter();
    pumpEvents();
    desktop_.frame(runtime_.clock().rawDeltaTime());
    notice_.update(runtime_.clock().unscaledTime());
    const double now = runtime_.clock().unscaledTime();

    // The overlay is laid out between frames, where a control request would act: what the user
    // clicks reaches the widgets before this frame's components run, and they see it at once.
    overlay_.beginFrame();
    panel_.draw(import_.chooserOpen(), notice_.current(now), notice_.level());
    queuePanel_.draw();
    sharing_.draw();
    drawVisualSets();
    import_.drawDialogs();
    overlay_.endFrame();

    runtime_.step();
    nowPlaying_.update(parts_.script->CurrentSongText);

    const Uint64 elapsed =
        (SDL_GetPerformanceCounter() - start) * 1'000'000 / SDL_GetPerformanceFrequency();
    if (elapsed < kMinFrameMicros)
      SDL_Delay(static_cast<Uint32>((kMinFrameMicros - elapsed) / 1000));
  }

  void drawVisualSets() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - 12.0f, 12.0f), ImGuiCond_FirstUseEver,
                            ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.72f);
    if (ImGui::Begin("Visuals", nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse))
      visualSets_.draw();
    ImGui::End();
    visualSets_.remember();
  }

  void pumpEvents() {
    SDL_Event e;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(context_->window(), &width, &height);
    while (SDL_PollEvent(&e)) {
      overlay_.processEvent(e);
      switch (e.type) {
        case SDL_QUIT:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
          break;
        case SDL_DROPFILE:
          if (e.drop.file) import_.addDropped(e.drop.file);
          SDL_free(e.drop.file);
          break;
        case SDL_DROPCOMPLETE:
          import_.endDrop();
          break;
        default:
          break;
      }
      // Escape closes the file browser when it is open, not the app.
      if (isBackKey(e) && !import_.browserOpen()) quit_ = true;
      if (!(isPointerEvent(e) && overlay_.wantsPointer()))
        feedSdlEvent(input_, e, glm::vec2(float(width), float(height)));
    }
    // Some desktops send no completion after a drop; the batch ends with the events anyway.
    import_.endDrop();
  }

  const AppOptions& options_;
  std::unique_ptr<GraphicsContext> context_;
  AppCore core_;
  Runtime& runtime_;
  Input& input_;
  ControlRegistry& registry_;
  ScreenParts& parts_;
  Renderer& renderer_;
  WindowTarget target_;
  WindowOverlay overlay_;
  WindowPlayerPanel panel_;
  WindowQueuePanel queuePanel_;
  WindowSharing sharing_;
  WindowVisualSets visualSets_;
  WindowMusicImport import_;
  WindowDesktop desktop_;
  WindowNotice notice_;
  NowPlayingTrace nowPlaying_;
  bool quit_ = false;
};

}  // namespace

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int runWindow(const AppOptions& options) {
  std::unique_ptr<GraphicsContext> context =
      GraphicsContext::createWindow("Orbitone", kWidth, kHeight);
  if (!context) return 1;  // the reason is in the log
  int code = WindowRun(options, std::move(context)).run();
  return code;
}

}  // namespace orbitone
