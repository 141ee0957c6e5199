#pragma once
// The app shell's part of the screen: the four tab panels and the rail that switches them, the
// tab strip and its indicators, the chrome (panels and transport bar, hidden together for a
// clean view), the settings menu, the help panel, the exit and clear-playlists dialogs, the
// first-run hints and the notification, with their control targets. The window draws these
// objects; every action goes through their components.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/tween/Ease.h"

namespace orbitone {

class Button;
class CanvasAnim;
class ControlRegistry;
class DefaultController;
class Demo;
class GameManager;
class HideCanvas;
class NewBehaviourScript;
class NoticeBoard;
class PanelAnimator;
class PlayListAnim;
class RevealButtonShow;
class RevealPlayList;
class Runtime;
class SceneObject;
class SettingAnim;
class SettingsMenu;
class TabControlNew;
class TabStrip;
class TabsIndicator;
class TransformGetSiblingIndex;
struct ScreenParts;

// The shell's configured values.
struct ShellConfig {
  // The tutorial button's link: a setting, opened with the desktop's opener.
  std::string tutorialAddress = "https://orbitone.app/tutorial";
  // The settings menu fans its items out downwards (y down) and overshoots a little.
  glm::vec2 menuSpacing{0.0f, 52.0f};
  float menuRotationSeconds = 0.25f;
  Ease menuRotationEase = Ease::OutBack;
  float menuExpandSeconds = 0.25f;
  Ease menuExpandEase = Ease::OutBack;
  float menuCollapseSeconds = 0.18f;
  Ease menuCollapseEase = Ease::InCubic;
  float menuExpandFadeSeconds = 0.12f;
  float menuCollapseFadeSeconds = 0.12f;
  // Panels slide in and out; the help panel and the bar's extras fade.
  float panelSlideSeconds = 0.18f;
  float fadeSeconds = 0.12f;
};

// Tab numbers as the strip and the rail count them.
enum class ShellTab { PlayList = 0, Spectrum = 1, Manual = 2, Settings = 3 };
constexpr int kShellTabCount = 4;

// The shell's buttons and the pages they show, as their builders return them: what the bindings
// hold and what the window draws.
struct ShellButtons {
  std::array<SceneObject*, kShellTabCount> railMarkers{};
  // The settings tab's pages and the buttons that show them.
  SceneObject* soundPage = nullptr;
  SceneObject* recordingPage = nullptr;
  SceneObject* aboutPage = nullptr;
  Button* showSound = nullptr;
  Button* showRecording = nullptr;
  Button* showAbout = nullptr;
  // The playlist panel's saved playlists, and the buttons that slide them out and back.
  SceneObject* playlistsPanel = nullptr;
  Button* showPlaylists = nullptr;
  Button* hidePlaylists = nullptr;
  // The visuals tab's ways into a recording window and out of it.
  Button* recordVideo = nullptr;
  Button* recordSound = nullptr;
  Button* closeRecord = nullptr;
  Button* walk = nullptr;
  Button* microphone = nullptr;
  Button* clearPlaylists = nullptr;
  Button* quit = nullptr;
  Button* helpOpen = nullptr;
  // The two dialogs' answers.
  Button* exitYes = nullptr;
  Button* exitNo = nullptr;
  Button* clearYes = nullptr;
  Button* clearNo = nullptr;
};

struct ShellParts {
  ShellButtons buttons;
  TabControlNew* tabs = nullptr;
  TabStrip* strip = nullptr;
  Demo* demo = nullptr;
  TabsIndicator* indicator = nullptr;
  // By tab number.
  std::array<SceneObject*, kShellTabCount> panels{};
  std::array<PanelAnimator*, kShellTabCount> panelAnimators{};
  std::array<Button*, kShellTabCount> railButtons{};
  PlayListAnim* playListAnim = nullptr;
  SettingAnim* settingAnim = nullptr;
  NewBehaviourScript* settingsPages = nullptr;
  DefaultController* spectrumAnimator = nullptr;

  // Panels, bar and dialogs are drawn while the chrome object is shown.
  SceneObject* chrome = nullptr;
  HideCanvas* chromeToggle = nullptr;
  SceneObject* bar = nullptr;
  RevealButtonShow* barExtras = nullptr;
  PanelAnimator* barExtrasAnimator = nullptr;
  RevealPlayList* playlistsReveal = nullptr;

  SettingsMenu* menu = nullptr;
  SceneObject* menuCover = nullptr;
  CanvasAnim* help = nullptr;
  PanelAnimator* helpAnimator = nullptr;

  GameManager* game = nullptr;
  SceneObject* exitPanel = nullptr;
  SceneObject* clearListsPanel = nullptr;
  SceneObject* pulseHint = nullptr;
  SceneObject* tutorialButton = nullptr;
  NoticeBoard* notice = nullptr;
  SceneObject* walker = nullptr;  // the look-and-walk view, shown while walking
  TransformGetSiblingIndex* siblingIndex = nullptr;

  // The rail's click: another tab switches to it, the current one slides its panel in or out.
  std::function<void(ShellTab)> selectTab;
  // Switches to the tab (if need be) and slides its panel out.
  std::function<void(ShellTab)> openTab;
  // The tab whose panel is shown.
  std::function<ShellTab()> currentTab;
  // Switches by the name TabControlNew knows a tab by, keeping the strip and views in step.
  std::function<void(const std::string&)> changeTab;
};

// The name TabControlNew knows a tab by.
const char* shellTabName(ShellTab tab);

void buildShell(Runtime& rt, SceneObject* canvas, ScreenParts& parts,
                const ShellConfig& config = ShellConfig());
void registerShellControls(ControlRegistry& registry, ScreenParts& parts);

}  // namespace orbitone
