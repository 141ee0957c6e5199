#include "screen/ScreenShell.h"

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlValue.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Runtime.h"
#include "platform/media/Recorder.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenDriver.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/ScrollingTitle.h"
#include "platform/ui/TabStrip.h"
#include "player/Script.h"
#include "recording/VideoPanelController.h"
#include "screen/Screen.h"
#include "screen/ScreenWidgets.h"
#include "shell/Demo.h"
#include "shell/GameManager.h"
#include "shell/PanelAnimators.h"
#include "shell/SettingsMenu.h"
#include "shell/TabControlNew.h"
#include "shell/TabsIndicator.h"
#include "shell/TransformGetSiblingIndex.h"
#include "spatial/DemoPlayerController.h"
#include "spatial/EnableOrD.h"
#include "spatial/MicInput.h"

namespace orbitone {

namespace {

// Indexed by ShellTab number, as are the other arrays of kShellTabCount entries here, so a new or
// moved tab means changing all of them together. These exact strings are what
// TabControlNew::ChangeTab is given.
constexpr const char* kTabNames[kShellTabCount] = {"playList", "spectrum", "manualHandler",
                                                   "setting"};
// Each name is used three times per tab: for the rail button, for the panel and for the strip's
// own container. They don't clash because each set has a different parent.
constexpr const char* kPanelNames[kShellTabCount] = {"PlayList", "Spectrum", "Manual", "Settings"};
// The states that slide each panel out and back, by tab number.
constexpr const char* kShowStates[kShellTabCount] = {"PlayListsAnims 0", "spectrumAnim",
                                                     "manualAnim", "SettingsAnim"};
// The " 0" suffix does not tell the direction: "PlayListsAnims 0" brings the playlist panel out,
// while "spectrumAnim 0" sends the visuals panel back. Take the state from these tables instead of
// composing it.
constexpr const char* kHideStates[kShellTabCount] = {"PlayListsAnims", "spectrumAnim 0",
                                                     "manualAnim 0", "SettingsAnim 0"};

// The match is exact, including case: "setting" gives 3, while the panel name "Settings" gives -1.
// Callers must check for -1 before using the result as an index.
int tabIndex(const std::string& name) {
  for (int i = 0; i < kShellTabCount; ++i)
    if (name == kTabNames[i]) return i;
  return -1;
}

// Accepts null so that the result of a path lookup can be passed straight in; a missing object and
// an object without a Button both give null.
Button* buttonAt(SceneObject* o) {
  return o ? o->component<Button>() : nullptr;
}

// The two states differ in their first number, 1 for out and 0 for back. No starting state is
// chosen here; buildTabs does that at its end, when it knows which tab opens first.
PanelAnimator* slidingPanel(SceneObject* o, const char* shown, const char* hidden,
                            const ShellConfig& config) {
  auto* a = o->add<PanelAnimator>();
  a->addState({shown, 1.0f, 1.0f, config.panelSlideSeconds, Ease::OutCubic});
  a->addState({hidden, 0.0f, 1.0f, config.panelSlideSeconds, Ease::OutCubic});
  return a;
}

// Unlike a sliding panel, the hidden state has both numbers at 0, and the panel is put into it at
// once, so whatever uses this starts hidden without a visible fade.
PanelAnimator* fadingPanel(SceneObject* o, const char* shown, const char* hidden,
                           const ShellConfig& config) {
  auto* a = o->add<PanelAnimator>();
  a->addState({shown, 1.0f, 1.0f, config.fadeSeconds, Ease::Linear});
  a->addState({hidden, 0.0f, 0.0f, config.fadeSeconds, Ease::Linear});
  a->jumpTo(hidden);
  return a;
}

// Follows the strip after TabsIndicator has (it subscribes at set-up, after the indicator's
// own set-up), so the by-name switcher sees the 3D state the indicator leaves: the panels,
// markers, camera and listener end the same whichever way a tab was chosen.
class TabFollower : public Component {
 public:
  // A copy of the shell's parts, complete once the screen is assembled.
  ShellParts parts;
  // Points at this object's own copy, so the methods see the real parts as soon as buildShell
  // assigns to `parts`. Until then each pointer they read there is null.
  ShellParts* shell = &parts;
  // Both cameras may be null; follow leaves them alone unless it has the two of them.
  Camera* mainCamera = nullptr;
  Camera* spectrumCamera = nullptr;

  void follow(int index) {
    ShellParts& s = *shell;
    if (index < 0 || index >= kShellTabCount) return;
    if (s.tabs) s.tabs->ChangeTab(kTabNames[index]);
    showPanel(index);
    matchCameras();
  }

  // The visualizer tab turns the main camera off; the Koch box view shows the visuals there.
  void matchCameras() {
    if (mainCamera && spectrumCamera) spectrumCamera->setEnabled(!mainCamera->enabled());
  }

  // A switch by name: a known tab goes through the strip like a click, so the panel slides out
  // and the strip follows; any other name shows the playlist as the switcher does for it.
  void changeTab(const std::string& tab) {
    const int i = tabIndex(tab);
    if (i < 0)
      shell->tabs->ChangeTab(tab);
    else if (i != shown())
      select(i);
  }

  // Playlist and settings go through their own controllers, which also handle the opener buttons
  // and the neighbouring panels. A null controller falls through to the plain animator, as do the
  // other two tabs: index 1 plays "spectrumAnim".
  void showPanel(int index) {
    ShellParts& s = *shell;
    if (index == static_cast<int>(ShellTab::PlayList) && s.playListAnim)
      s.playListAnim->showPlayList();
    else if (index == static_cast<int>(ShellTab::Settings) && s.settingAnim)
      s.settingAnim->showSettingPanel();
    else if (PanelAnimator* a = s.panelAnimators[index])
      a->play(kShowStates[index]);
  }

  // The mirror of showPanel, with the same fallback: index 1 plays "spectrumAnim 0". It chooses no
  // other tab, so the hidden panel can be brought out again by selecting the same tab.
  void hidePanel(int index) {
    ShellParts& s = *shell;
    if (index == static_cast<int>(ShellTab::PlayList) && s.playListAnim)
      s.playListAnim->HidePlayList();
    else if (index == static_cast<int>(ShellTab::Settings) && s.settingAnim)
      s.settingAnim->HideSettingPanel();
    else if (PanelAnimator* a = s.panelAnimators[index])
      a->play(kHideStates[index]);
  }

  // The current tab is read from which panel object is active, not from a stored number, so it
  // stays right when something switches tabs by name without the strip. The first active panel
  // wins, and with none active the answer is the playlist.
  int shown() const {
    for (int i = 0; i < kShellTabCount; ++i)
      if (shell->panels[i] && shell->panels[i]->ownActive()) return i;
    return static_cast<int>(ShellTab::PlayList);
  }

  // Switches to the tab and makes sure its panel is out.
  void open(int index) {
    if (index < 0 || index >= kShellTabCount) return;
    // Unlike select, this never slides a panel back. If the tab is current and its panel is out,
    // nothing happens; if the panel is away, it is brought out; any other tab goes through select.
    PanelAnimator* a = shell->panelAnimators[index];
    if (index != shown())
      select(index);
    else if (!(a && a->showing()))
      showPanel(index);
  }

  // Choosing the current tab again works as a toggle. From tab 0, select(2) switches to tab 2 and
  // brings its panel out, a second select(2) slides that panel back, and a third brings it out
  // again.
  void select(int index) {
    ShellParts& s = *shell;
    if (index < 0 || index >= kShellTabCount) return;
    if (index == shown()) {
      PanelAnimator* a = s.panelAnimators[index];
      if (a && a->showing())
        hidePanel(index);
      else
        showPanel(index);
      return;
    }
    // Read before the strip is activated, because the switch changes which panel is active. Going
    // from 0 to 2 slides Left, going from 3 to 1 slides Right.
    const int from = shown();
    const SlideDirection direction = index > from ? SlideDirection::Left : SlideDirection::Right;
    // A switch by name elsewhere (a recording) leaves the strip behind; it still must follow.
    if (s.strip && s.strip->current() != index)
      s.strip->activate(index, direction);
    else
      follow(index);
  }

 protected:
  // The strip must already be in `parts` when set-up runs, or the follower is never subscribed and
  // tab changes on the strip would not reach the panels. buildShell fills `parts` for this reason.
  void onSetUp() override {
    if (shell->strip) shell->strip->addTabChangedHandler([this](int i) { follow(i); });
  }
};

SceneObject* addImageObject(Runtime& rt, SceneObject* parent, const char* name,
                            const char* sprite) {
  SceneObject* o = rt.createObject(name, parent);
  o->add<Image>(Sprite{sprite});
  return o;
}

TabFollower* buildTabs(Runtime& rt, SceneObject* canvas, ScreenParts& parts, ShellParts& s,
                       const ShellConfig& config) {
  Script& script = *parts.script;

  // The rail: one button per tab with its marker and label.
  SceneObject* rail = rt.createObject("Rail", canvas);
  std::array<SceneObject*, kShellTabCount> markers{};
  std::array<SceneObject*, kShellTabCount> labels{};
  std::array<Image*, kShellTabCount> buttonImages{};
  std::array<Image*, kShellTabCount> markerImages{};
  constexpr const char* kCaptions[kShellTabCount] = {"Playlist", "Visuals", "Place sound",
                                                     "Settings"};
  constexpr const char* kIcons[kShellTabCount] = {"tab-playlist", "tab-spectrum", "tab-manual",
                                                  "tab-settings"};
  for (int i = 0; i < kShellTabCount; ++i) {
    SceneObject* tab = rt.createObject(kPanelNames[i], rail);
    buttonImages[i] = tab->add<Image>(Sprite{kIcons[i]});
    s.railButtons[i] = tab->add<Button>();
    markers[i] = s.buttons.railMarkers[i] = addImageObject(rt, tab, "Marker", "tab-marker-off");
    markerImages[i] = markers[i]->component<Image>();
    labels[i] = rt.createObject("Label", tab);
    labels[i]->add<Label>(kCaptions[i]);
  }

  // The panels, in strip order, under the tab strip.
  SceneObject* tabsRoot = rt.createObject("Tabs", canvas);
  s.strip = tabsRoot->add<TabStrip>();
  s.strip->slideSeconds = config.panelSlideSeconds;
  // The strip's own containers: if it switched the panels themselves, the by-name switcher
  // that follows it would find the tab shown already and do nothing.
  SceneObject* stripTabs = rt.createObject("Strip", tabsRoot);
  for (int i = 0; i < kShellTabCount; ++i) {
    s.panels[i] = rt.createObject(kPanelNames[i], tabsRoot);
    s.strip->tabs.push_back(rt.createObject(kPanelNames[i], stripTabs));
  }
  SceneObject* playlist = s.panels[0];
  SceneObject* spectrum = s.panels[1];
  SceneObject* manual = s.panels[2];
  SceneObject* settings = s.panels[3];
  for (int i = 0; i < kShellTabCount; ++i)
    s.panelAnimators[i] = slidingPanel(s.panels[i], kShowStates[i], kHideStates[i], config);
  s.spectrumAnimator = spectrum->add<DefaultController>();

  // The buttons the panel animators make usable or not: each opens its panel.
  SceneObject* openers = rt.createObject("Open", tabsRoot);
  Button* showList = addButton(rt, openers, "PlayList", "Playlist");
  Button* showManual = addButton(rt, openers, "Manual", "Place sound");
  Button* showSetting = addButton(rt, openers, "Settings", "Settings");
  s.playListAnim =
      playlist->add<PlayListAnim>(PlayListAnim::Buttons{showList, showManual, showSetting});
  s.playListAnim->SettingsAnim = s.panelAnimators[3];
  s.playListAnim->ManualAnim = s.panelAnimators[2];
  s.settingAnim = settings->add<SettingAnim>();
  s.settingAnim->listsAnim = s.panelAnimators[0];
  s.settingAnim->ManualAnim = s.panelAnimators[2];
  s.settingAnim->showListB = showList;
  s.settingAnim->showManualB = showManual;
  s.settingAnim->showSetting = showSetting;

  // The settings tab's three pages.
  SceneObject* home = rt.createObject("Sound", settings);
  SceneObject* recordPage = rt.createObject("Recording", settings);
  SceneObject* about = rt.createObject("About", settings);
  s.settingsPages = settings->add<NewBehaviourScript>(home, recordPage, about);
  ShellButtons& b = s.buttons;
  b.soundPage = home;
  b.recordingPage = recordPage;
  b.aboutPage = about;
  b.showSound = addButton(rt, settings, "ShowSound", "Sound");
  b.showRecording = addButton(rt, settings, "ShowRecording", "Recording");
  b.showAbout = addButton(rt, settings, "ShowAbout", "About");

  // The playlist panel's list of saved playlists slides out of it.
  SceneObject* lists = b.playlistsPanel = rt.createObject("PlayLists", playlist);
  auto* listsAnimator = lists->add<PanelAnimator>();
  listsAnimator->addState({"PlayListOutAnim", 1.0f, 1.0f, config.panelSlideSeconds});
  listsAnimator->addState({"PlayListOutAnim 0", 0.0f, 1.0f, config.panelSlideSeconds});
  listsAnimator->jumpTo("PlayListOutAnim 0");
  b.showPlaylists = addButton(rt, playlist, "ShowPlayLists", "Playlists");
  b.hidePlaylists = addButton(rt, playlist, "HidePlayLists", "Back");
  s.playlistsReveal = playlist->add<RevealPlayList>(&b.showPlaylists->object(),
                                                    &b.hidePlaylists->object(), listsAnimator);

  // Buttons of the pages that open the recording windows, walk, hear the microphone, and ask
  // before clearing the playlists or quitting.
  // The two ways into a recording window are hidden while one is open (the recording panels'
  // main canvas); the visuals tab draws them.
  SceneObject* recordChoice = parts.recordPanels ? parts.recordPanels->mainCanvas : spectrum;
  b.recordVideo = addButton(rt, recordChoice, "RecordVideo", "Record video");
  b.recordSound = addButton(rt, recordChoice, "RecordSound", "Record sound");
  b.closeRecord = addButton(rt, spectrum, "CloseRecord", "Close");
  b.walk = addButton(rt, manual, "Walk", "Walk around");
  s.walker = rt.find("/Stage/Walker");
  b.microphone = addButton(rt, manual, "Microphone", "Microphone");
  b.clearPlaylists = addButton(rt, about, "ClearPlaylists", "Delete all playlists");
  b.quit = addButton(rt, about, "Quit", "Quit");

  // The visualizer tab's slots: its settings and the visibility control.
  SceneObject* spectrumSetting = rt.createObject("VisualSettings", spectrum);
  SceneObject* visibility = rt.createObject("Visibility", spectrum);

  // The now-playing title scrolls when it is too long for the bar; the player finds it on
  // its own object's children.
  auto* title = rt.createObject("Title", &script.object())->add<ScrollingTitle>();
  title->text = script.CurrentSongText;

  s.tabs = tabsRoot->add<TabControlNew>();
  TabControlNew& t = *s.tabs;
  t.playList = playlist;
  t.spectrum = spectrum;
  t.manualHandler = manual;
  t.settings = settings;
  t.handler = parts.manual;
  t.buttonThreeD = buttonAt(rt.find("/Canvas/Sound/Toggle3D"));
  if (parts.toggle3d) {
    t.enable3d = parts.toggle3d->enable3d;
    t.disable3d = parts.toggle3d->disable3d;
  }
  t.manager = &script;
  t.slider = parts.widgets.spread;
  t.rotater = parts.orbit;
  // Indicator arrays are in the switcher's own order: spectrum, manual, playlist, settings.
  constexpr int kStripOf[4] = {1, 2, 0, 3};
  for (int i = 0; i < 4; ++i) {
    t.indicators[i] = markers[kStripOf[i]];
    t.indicatorText[i] = labels[kStripOf[i]];
  }
  t.maincamera = parts.mainCamera;
  t.spectrumSetting = spectrumSetting;
  t.visibilityChanger = visibility;
  script.tabnew = s.tabs;

  s.demo = tabsRoot->add<Demo>();
  s.demo->Controller = s.strip;
  for (Image* image : buttonImages) s.demo->tabButtons.push_back(image);

  s.indicator = rail->add<TabsIndicator>();
  s.indicator->demo = s.demo;
  s.indicator->Controller = s.strip;
  for (Image* image : markerImages) s.indicator->Indicators.push_back(image);
  for (Image* image : buttonImages) s.indicator->button_Indicators.push_back(image);
  s.indicator->ActiveSprite = Sprite{"tab-marker-on"};
  s.indicator->InactiveSprite = Sprite{"tab-marker-off"};
  s.indicator->button_ActiveSprite = Sprite{"tab-button-on"};
  s.indicator->button_InactiveSprite = Sprite{"tab-button-off"};
  s.indicator->manual = parts.manual;
  s.indicator->button3d = t.buttonThreeD;
  s.indicator->enable3d = parts.toggle3d;

  auto* follower = tabsRoot->add<TabFollower>();
  follower->mainCamera = parts.mainCamera;
  follower->spectrumCamera = parts.kochBoxCamera;
  s.selectTab = [follower](ShellTab tab) { follower->select(static_cast<int>(tab)); };
  s.currentTab = [follower] { return static_cast<ShellTab>(follower->shown()); };
  s.openTab = [follower](ShellTab tab) { follower->open(static_cast<int>(tab)); };

  // A recording switches to the visualizer tab through the strip, so it stays in step.
  script.links.changeTab = [follower](const std::string& tab) {
    if (tabIndex(tab) >= 0) follower->changeTab(tab);
  };
  s.changeTab = [follower](const std::string& tab) { follower->changeTab(tab); };
  t.afterSwitch = [follower] { follower->matchCameras(); };

  // The screen opens on the playlist tab, its panel out, the playlist marker shown.
  for (int i = 0; i < kShellTabCount; ++i) {
    s.panels[i]->setActive(i == 0);
    s.panelAnimators[i]->jumpTo(i == 0 ? kShowStates[i] : kHideStates[i]);
    markers[i]->setActive(i == 0);
    labels[i]->setActive(true);
    markerImages[i]->setSprite(Sprite{i == 0 ? "tab-marker-on" : "tab-marker-off"});
  }
  s.strip->activate(0, SlideDirection::None);
  spectrumSetting->setActive(false);
  visibility->setActive(false);
  return follower;
}

void buildChrome(Runtime& rt, SceneObject* canvas, ScreenParts& parts, ShellParts& s,
                 const ShellConfig& config) {
  s.chrome = rt.createObject("Chrome", canvas);
  SceneObject* chrome = s.chrome;

  // The bar along the bottom and the extras it reveals.
  s.bar = rt.createObject("Bar", chrome);
  SceneObject* extras = rt.createObject("Extras", s.bar);
  s.barExtrasAnimator = fadingPanel(extras, "ShowAllOthersAnim", "ShowAllOthersAnim 0", config);
  SceneObject* more = &addButton(rt, s.bar, "More", "More")->object();
  SceneObject* less = &addButton(rt, s.bar, "Less", "Less")->object();
  s.barExtras = s.bar->add<RevealButtonShow>(more, less, s.barExtrasAnimator);

  // Tab (or the eye on the rail) hides the chrome for a clean view of the visuals.
  SceneObject* eye = rt.createObject("CleanView", canvas);
  s.chromeToggle = eye->add<HideCanvas>();
  s.chromeToggle->canvas = chrome;
  s.chromeToggle->buttonImage = eye->add<Image>(Sprite{"chrome-hide"});
  s.chromeToggle->canvasOnImage = Sprite{"chrome-show"};
  s.chromeToggle->canvasOffImage = Sprite{"chrome-hide"};
  eye->add<Button>();

  // The settings menu: the main button as child 0, then its items.
  SceneObject* menuRoot = rt.createObject("Menu", chrome);
  s.menu = menuRoot->add<SettingsMenu>();
  SettingsMenu& m = *s.menu;
  m.spacing = config.menuSpacing;
  m.rotationDuration = config.menuRotationSeconds;
  m.rotationEase = config.menuRotationEase;
  m.expandDuration = config.menuExpandSeconds;
  m.expandEase = config.menuExpandEase;
  m.collapseDuration = config.menuCollapseSeconds;
  m.collapseEase = config.menuCollapseEase;
  m.expandFadeDuration = config.menuExpandFadeSeconds;
  m.collapseFadeDuration = config.menuCollapseFadeSeconds;
  auto place = [](SceneObject* o) {
    auto* r = o->add<AnchoredRect>();
    r->anchorFrom = r->anchorTo = {1.0f, 0.0f};  // the top right corner of the stage
    r->origin = {0.5f, 0.5f};
    r->size = {40.0f, 40.0f};
    r->setPosition({-36.0f, 36.0f});
    return r;
  };
  SceneObject* mainButton = rt.createObject("Main", menuRoot);
  place(mainButton);
  mainButton->add<Image>(Sprite{"settings"});
  mainButton->add<Button>();
  constexpr const char* kItems[3][3] = {{"Music", "folder", "Playlist"},
                                        {"Sounds", "sound", "Sound settings"},
                                        {"Keys", "keyboard", "Keyboard shortcuts"}};
  for (const auto& item : kItems) {
    SceneObject* o = rt.createObject(item[0], menuRoot);
    place(o);
    o->add<Image>(Sprite{item[1]});
    o->add<Button>();
    rt.createObject("Text", o)->add<Label>(item[2]);
    o->add<SettingsMenuItem>();
  }
  s.menuCover = rt.createObject("MenuCover", chrome);
  s.menuCover->add<Image>(Sprite{"cover"})->setColor({0.0f, 0.0f, 0.0f, 0.0f});
  s.menuCover->add<Button>();
  m.withImage = s.menuCover;

  // The help panel (the side panel) and its open and close buttons.
  SceneObject* help = rt.createObject("Help", chrome);
  s.helpAnimator = fadingPanel(help, "sidePanelAnim", "sidePanelAnim 0", config);
  s.buttons.helpOpen = addButton(rt, chrome, "HelpOpen", "?");
  SceneObject* helpOpen = &s.buttons.helpOpen->object();
  SceneObject* helpClose = &addButton(rt, help, "Close", "Close")->object();
  s.help = help->add<CanvasAnim>(helpOpen, helpClose);

  // Dialogs and hints.
  SceneObject* dialogs = rt.createObject("Dialogs", chrome);
  s.exitPanel = addHidden(rt, dialogs, "Exit");
  s.buttons.exitYes = addButton(rt, s.exitPanel, "Yes", "Quit");
  s.buttons.exitNo = addButton(rt, s.exitPanel, "No", "Stay");
  s.clearListsPanel = rt.createObject("ClearPlaylists", dialogs);
  s.buttons.clearYes = addButton(rt, s.clearListsPanel, "Yes", "Delete playlists");
  s.buttons.clearNo = addButton(rt, s.clearListsPanel, "No", "Keep them");
  SceneObject* hints = rt.createObject("Hints", chrome);
  s.pulseHint = rt.createObject("Pulse", hints);
  s.pulseHint->add<Label>("Start here: add your music");
  s.tutorialButton = &addButton(rt, hints, "Tutorial", "Watch the tutorial")->object();
  s.notice = rt.createObject("Notice", chrome)->add<NoticeBoard>();

  SceneObject* debug = addHidden(rt, chrome, "Debug");
  s.siblingIndex = rt.createObject("SiblingIndex", debug)->add<TransformGetSiblingIndex>();

  Script& script = *parts.script;
  s.game = rt.createObject("GameManager", canvas)
               ->add<GameManager>(GameManager::Objects{s.exitPanel, s.pulseHint, s.clearListsPanel,
                                                       s.tutorialButton});
  GameManager& g = *s.game;
  g.tutorialAddress = config.tutorialAddress;
  AudioSource* song = parts.songSource;
  // The controller's object may go before this one (it is asked every frame).
  g.wantsScreenAwake = [&script, alive = script.aliveFlag(), song] {
    if (song && song->isPlaying()) return true;
    return !alive.expired() && (script.videoFlow().recording() || script.soundFlow().recording());
  };
  // A recording still running at a quit is finished into its file by the app's quit path
  // (finishRecordingsBeforeQuit), after the frame loop ends.
}

}  // namespace

// The enum value is used directly as an index, so it must be one of the four tabs, 0 to 3. The
// pointer is to a constant string that the caller need not free.
const char* shellTabName(ShellTab tab) {
  return kTabNames[static_cast<int>(tab)];
}

// The tabs come first because the follower they return needs the finished parts. The copies are
// taken after both builders have run; a later change to parts.shell does not reach the follower's
// copy.
void buildShell(Runtime& rt, SceneObject* canvas, ScreenParts& parts, const ShellConfig& config) {
  TweenDriver::ensure(rt);
  ShellParts s;
  TabFollower* follower = buildTabs(rt, canvas, parts, s, config);
  buildChrome(rt, canvas, parts, s, config);
  follower->parts = s;
  parts.shell = s;
}

namespace {

// The shell's operations that its buttons are bound to.
struct ShellOperations {
  ControlOperationRef<int> selectTab, openTab, yesNo, itemJob;
  ControlOperationRef<> toggleWalker, toggleMicrophone, clearLists, keepLists, showLists, tutorial,
      showExit, disableCover, openHelp, closeHelp, revealExtras, hideExtras, showList, hideList,
      toggleChrome, showReg, showAbout, showHome;
};

ShellOperations registerShellOperations(ControlRegistry& registry, ScreenParts& parts) {
  ShellOperations ops;
  // Copies: the parts are returned by value and move after this.
  const ShellParts s = parts.shell;
  ControlTarget& tabControl = registry.addTarget("TabControlNew");
  tabControl.addOperation("ChangeTab", [change = s.changeTab](std::string tab) { change(tab); });

  // The shell's own operations: the rail, the menu's items, walking and the microphone.
  auto select = s.selectTab;
  auto open = s.openTab;
  auto current = s.currentTab;
  ControlTarget& shell = registry.addTarget("Shell");
  ops.selectTab = shell.addOperation("SelectTab", [select](int i) {
    if (i >= 0 && i < kShellTabCount) select(static_cast<ShellTab>(i));
  });
  ops.openTab = shell.addOperation("OpenTab", [open](int i) {
    if (i >= 0 && i < kShellTabCount) open(static_cast<ShellTab>(i));
  });
  shell.addField("currentTab", [current] { return Json(shellTabName(current())); });
  shell.addField("panelShown", [animators = s.panelAnimators, current] {
    PanelAnimator* a = animators[static_cast<int>(current())];
    return Json(a && a->showing());
  });
  shell.addField("chromeShown", [chrome = s.chrome] { return Json(chrome->ownActive()); });
  // The look-and-walk view turns the main camera; the microphone plays back while shown.
  ops.toggleWalker =
      shell.addOperation("ToggleWalker", [walker = s.walker, camera = parts.mainCamera] {
        if (!walker) return;
        if (auto* walk = walker->component<DemoPlayerController>()) walk->mainCamera = camera;
        walker->setActive(!walker->ownActive());
      });
  ops.toggleMicrophone = shell.addOperation("ToggleMicrophone", [mic = parts.microphone] {
    if (mic) mic->object().setActive(!mic->object().ownActive());
  });
  shell.addField("walking", [walker = s.walker] { return Json(walker && walker->ownActive()); });
  shell.addField("microphoneOn",
                 [mic = parts.microphone] { return Json(mic && mic->object().ownActive()); });

  GameManager* g = s.game;
  ControlTarget& game = registry.addTarget("GameManager");
  ops.yesNo =
      game.addOperation("OnUserClickYesNO", [g](int choice) { g->OnUserClickYesNO(choice); });
  ops.clearLists = game.addOperation("ClearPlayLists", [g] { g->ClearPlayLists(); });
  ops.keepLists = game.addOperation("DontClearLists", [g] { g->DontClearLists(); });
  ops.showLists = game.addOperation("ShowListsp", [g] { g->ShowListsp(); });
  ops.tutorial = game.addOperation("TakeToYoutube", [g] { g->TakeToYoutube(); });
  // The exit panel is shown by a control of the screen; this is that control's operation.
  ops.showExit =
      game.addOperation("ShowExitPanel", [exit = s.exitPanel] { exit->setActive(true); });
  game.addField("quitRequested", [] { return Json(AppLifecycle::quitRequested()); });
  game.addField("exitPanelShown", [exit = s.exitPanel] { return Json(exit->ownActive()); });
  game.addField("clearPanelShown", [p = s.clearListsPanel] { return Json(p->ownActive()); });
  game.addField("tutorialShown", [t = s.tutorialButton] { return Json(t->ownActive()); });
  game.addField("pulseShown", [p = s.pulseHint] { return Json(p->ownActive()); });

  SettingsMenu* menu = s.menu;
  ControlTarget& menuTarget = registry.addTarget("SettingsMenu");
  ops.disableCover =
      menuTarget.addOperation("DisableCoverCanvas", [menu] { menu->DisableCoverCanvas(); });
  // The items: each logs its name, does its job and folds the menu.
  NewBehaviourScript* pages = s.settingsPages;
  CanvasAnim* help = s.help;
  ops.itemJob = shell.addOperation("MenuItem", [menu, open, pages, help](int index) {
    menu->OnItemClick(index);
    if (index == 0) open(ShellTab::PlayList);
    if (index == 1) {
      open(ShellTab::Settings);
      pages->showHomePg();
    }
    if (index == 2) help->OpenNotification();
    if (menu->isExpanded) menu->DisableCoverCanvas();
  });

  ControlTarget& canvasAnim = registry.addTarget("CanvasAnim");
  ops.openHelp = canvasAnim.addOperation("OpenNotification", [help] { help->OpenNotification(); });
  ops.closeHelp =
      canvasAnim.addOperation("CloseNotification", [help] { help->CloseNotification(); });
  RevealButtonShow* extras = s.barExtras;
  ControlTarget& reveal = registry.addTarget("RevealButtonShow");
  ops.revealExtras = reveal.addOperation("RevealButton", [extras] { extras->RevealButton(); });
  ops.hideExtras = reveal.addOperation("HideButtons", [extras] { extras->HideButtons(); });
  RevealPlayList* lists = s.playlistsReveal;
  ControlTarget& revealList = registry.addTarget("RevealPlayList");
  ops.showList = revealList.addOperation("ShowList", [lists] { lists->ShowList(); });
  ops.hideList = revealList.addOperation("HideList", [lists] { lists->HideList(); });
  HideCanvas* chrome = s.chromeToggle;
  ops.toggleChrome = registry.addTarget("HideCanvas").addOperation("ToggleCanvas", [chrome] {
    chrome->ToggleCanvas();
  });
  ControlTarget& pageTarget = registry.addTarget("NewBehaviourScript");
  ops.showReg = pageTarget.addOperation("ShowReg", [pages] { pages->ShowReg(); });
  ops.showAbout = pageTarget.addOperation("showAboutUs", [pages] { pages->showAboutUs(); });
  ops.showHome = pageTarget.addOperation("showHomePg", [pages] { pages->showHomePg(); });
  return ops;
}

// Every shell button runs what a control request would.
void bindShellButtons(ControlRegistry& registry, const ShellParts& s, const ShellOperations& ops) {
  auto button = [](SceneObject* o) -> Button& { return *o->component<Button>(); };
  for (int i = 0; i < kShellTabCount; ++i) registry.bind(*s.railButtons[i], ops.selectTab, i);
  SceneObject* openers = s.panels[0]->parent()->findChild("Open");
  registry.bind(button(openers->findChild("PlayList")), ops.openTab, 0);
  registry.bind(button(openers->findChild("Manual")), ops.openTab, 2);
  registry.bind(button(openers->findChild("Settings")), ops.openTab, 3);
  const ShellButtons& b = s.buttons;
  registry.bind(*b.showPlaylists, ops.showList);
  registry.bind(*b.hidePlaylists, ops.hideList);
  const auto* recordPanels = registry.findTarget("VideoPanelController");
  if (recordPanels) {
    registry.bind(*b.recordVideo, ControlOperationRef<>("VideoPanelController", "TakeMeToRecVid"));
    registry.bind(*b.recordSound,
                  ControlOperationRef<>("VideoPanelController", "TakeMeToRecAudio"));
    registry.bind(*b.closeRecord,
                  ControlOperationRef<>("VideoPanelController", "CancleRecordWindows"));
  }
  registry.bind(*b.walk, ops.toggleWalker);
  registry.bind(*b.microphone, ops.toggleMicrophone);
  registry.bind(*b.showSound, ops.showHome);
  registry.bind(*b.showRecording, ops.showReg);
  registry.bind(*b.showAbout, ops.showAbout);
  registry.bind(*b.clearPlaylists, ops.showLists);
  registry.bind(*b.quit, ops.showExit);
  registry.bind(button(s.bar->findChild("More")), ops.revealExtras);
  registry.bind(button(s.bar->findChild("Less")), ops.hideExtras);
  registry.bind(button(&s.chromeToggle->object()), ops.toggleChrome);
  registry.bind(button(s.help->openButton), ops.openHelp);
  registry.bind(button(s.help->closeButton), ops.closeHelp);
  registry.bind(*b.exitYes, ops.yesNo, 1);
  registry.bind(*b.exitNo, ops.yesNo, 0);
  registry.bind(*b.clearYes, ops.clearLists);
  registry.bind(*b.clearNo, ops.keepLists);
  registry.bind(button(s.tutorialButton), ops.tutorial);
  registry.bind(button(s.menuCover), ops.disableCover);
  SceneObject* menuRoot = &s.menu->object();
  registry.bind(button(menuRoot->findChild("Music")), ops.itemJob, 0);
  registry.bind(button(menuRoot->findChild("Sounds")), ops.itemJob, 1);
  registry.bind(button(menuRoot->findChild("Keys")), ops.itemJob, 2);
  registry.leaveUnbound(button(menuRoot->findChild("Main")),
                        "the settings menu subscribes its own ToggleMenu at set-up");
}

}  // namespace

void registerShellControls(ControlRegistry& registry, ScreenParts& parts) {
  if (!parts.shell.tabs) return;
  // Copies: the parts are returned by value and move after this.
  const ShellParts shell = parts.shell;
  bindShellButtons(registry, shell, registerShellOperations(registry, parts));
}

}  // namespace orbitone
