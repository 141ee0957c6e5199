#pragma once
// The queue player's screen: the current clip's name, position and length, the duration bar,
// the play/pause picture, the volume panel that closes itself, and the clip list with one item
// per clip (a play and a remove button each), the current clip's item lit. Fields are in the
// order the screen configuration knows them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace orbitone {

class Image;
class Label;
class MusicManager;
class SceneObject;
class Slider;

class UIManager : public Component {
 public:
  // Builds the list item of a clip that is already in the queue.
  void AddMusic(const ClipRef& clip);
  void SetDuration(Slider& slider);
  void SetVolume(Slider& slider);
  // Opens the volume panel, or closes it when it is open.
  void VolumeControl();
  // Opens the volume panel for 5 seconds from now, however often it is called.
  void ShowVolumeControl();
  void LoadingScreen(bool enable);
  // What a list item's remove button does; public so the control interface reaches it too.
  // By value: callers may hand in an element of the very list this erases from.
  void RemoveMusic(ClipRef clip);

  static std::string FloatToTime(float seconds);
  // Items are stacked downwards this far apart, in the list's local units.
  static constexpr float kItemSpacing = 40.0f;

  const char* typeName() const override { return "UIManager"; }

  // --- fields known to the screen configuration
  MusicManager* musicManager = nullptr;
  Label* title = nullptr;
  Label* TimeNow = nullptr;
  Label* TimeThen = nullptr;
  SceneObject* loadingScreen = nullptr;
  Slider* durationBar = nullptr;
  Image* playPauseImage = nullptr;
  Image* volumeImage = nullptr;
  Image* volumeMuteImage = nullptr;
  Sprite playPause[2];
  std::vector<Sprite> volumeSprites;
  SceneObject* volumePanel = nullptr;
  SceneObject* playlistContent = nullptr;
  SceneObject* playlistMusicPrefab = nullptr;
  bool rainbow = false;
  // The height of `playlistContent`, which grows and shrinks with the list.
  float playlistContentHeight = 0.0f;

  // The item of each clip that has one (read by the window to draw the list).
  const std::map<ClipRef, SceneObject*>& items() const { return playlistMusicDict; }
  Slider* volumeBarSlider() const { return volumeBar; }

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  void MovePlaylistMusic(int index);
  void HideVolumeControl();

  Slider* volumeBar = nullptr;
  float nowDuration = 0.0f;
  float fullDuration = 0.0f;
  std::map<ClipRef, SceneObject*> playlistMusicDict;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("musicManager", musicManager)
        .watchField("loadingScreen", loadingScreen)
        .watchField("durationBar", durationBar)
        .watchField("playPauseImage", playPauseImage)
        .watchField("volumeImage", volumeImage)
        .watchField("volumeMuteImage", volumeMuteImage);
    s.addField("playPause", [this] { return std::array<Sprite, 2>{playPause[0], playPause[1]}; });
    s.watchField("volumeSprites", volumeSprites)
        .watchField("playlistContent", playlistContent)
        .watchField("playlistMusicPrefab", playlistMusicPrefab)
        .watchField("rainbow", rainbow)
        .watchField("playlistContentHeight", playlistContentHeight)
        .watchField("volumeBar", volumeBar)
        .watchField("nowDuration", nowDuration)
        .watchField("fullDuration", fullDuration);
    s.addField("playlistMusicDict", [this] {
      // Clip name -> the path of its list item.
      Json out = Json::object();
      for (const auto& [clip, item] : playlistMusicDict)
        if (clip) out[clip->name()] = controlValue(item);
      return out;
    });
    s.addOperation("ShowVolumeControl", [this] { ShowVolumeControl(); });
    s.addOperation("LoadingScreen", [this](bool enable) { LoadingScreen(enable); });
    // References read as their object's path: `get` with it reads the label's text, or whether
    // the volume panel is open.
    s.watchField("title", title)
        .watchField("TimeNow", TimeNow)
        .watchField("TimeThen", TimeThen)
        .watchField("volumePanel", volumePanel);
    s.addField("items", [this] { return static_cast<int>(items().size()); });
  }
};

// Another volume panel, shown for 10 seconds on request. Requests are not merged: the panel
// hides 10 seconds after the first of them.
class showVOLUME : public Component {
 public:
  void ShowPanelVolume();
  const char* typeName() const override { return "showVOLUME"; }

  SceneObject* VolumePanel = nullptr;

 protected:
  void onSetUp() override;

 private:
  Routine ShowForAWhile();

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("VolumePanel", VolumePanel);
  }
};

}  // namespace orbitone
