// Every component of the shipped screen answers for each of its fields under the field's own
// name: plain values as they are, references as the path of an object that exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlSession.h"
#include "platform/core/Runtime.h"
#include "platform/dialogs/FileBrowser.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Label.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "queue/UIManager.h"
#include "screen/Screen.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"
#include "visuals/KochLine.h"

namespace orbitone {
namespace {

// What a field must read as. `Path` is a reference: the path of an object `get` can read.
enum class Kind { Path, PathOrNull, Number, Bool, String, Array, Object, Any };

// One row covers several fields of one target that share a kind, so a target with mixed fields
// takes several rows. The target is a registry name, either plain such as "MusicManager" or an
// instance name such as "SettingsMenuItem:Music".
struct FieldCase {
  std::string target;
  std::vector<std::string> fields;
  Kind kind;
};

// Each test gets a fresh screen, because GoogleTest builds a new fixture object per test. Requests
// go through the session as JSON, while `parts` gives direct access to the same components, so a
// test can change one side and check the other.
class ControlSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngine::Options audio;
    audio.device = AudioEngine::Device::Headless;
    engine = AudioEngine::create(audio);
    // A fatal failure in SetUp makes GoogleTest skip the test body, and it returns here before a
    // null engine is dereferenced on the next line.
    ASSERT_TRUE(engine);
    engine->attach(runtime);
    parts = buildScreen(runtime, registry);
    // The first step runs the components' own set-up. The tests rely on it: values such as
    // GameManager's IsSaving of 1 and the controller reference in FilesOpener are filled in by
    // then.
    runtime.step();
  }

  // Returns the whole reply rather than the value alone, so callers can check "ok" and print the
  // full answer when it fails.
  Json get(const std::string& target, const std::string& field) {
    return session.handle({{"cmd", "get"}, {"target", target}, {"field", field}});
  }

  // `where` only labels failure messages. The ASSERT under Path returns from this function and not
  // from the caller, so checkTable goes on to the next field after a bad value.
  void expectKind(const std::string& where, const Json& v, Kind kind) {
    switch (kind) {
      case Kind::Path:
        // The order of the two conditions matters: converting a non-string value to std::string
        // would throw, so is_string() has to short-circuit first. Being fatal, the check also
        // keeps a malformed value from being sent as a path in the next request.
        ASSERT_TRUE(v.is_string() && v.get<std::string>().starts_with("/")) << where << ": " << v;
        // Looking right is not enough for a reference. The path goes back through the session, and
        // a path that names no readable object fails here.
        EXPECT_EQ(session.handle({{"cmd", "get"}, {"path", v}})["ok"], true) << where << ": " << v;
        break;
      case Kind::PathOrNull:
        // Null passes, but a value that is present gets the full Path check, so an optional
        // reference may be missing yet may not dangle.
        if (!v.is_null()) expectKind(where, v, Kind::Path);
        break;
      case Kind::Number:
        EXPECT_TRUE(v.is_number()) << where << ": " << v;
        break;
      case Kind::Bool:
        EXPECT_TRUE(v.is_boolean()) << where << ": " << v;
        break;
      case Kind::String:
        EXPECT_TRUE(v.is_string()) << where << ": " << v;
        break;
      case Kind::Array:
        EXPECT_TRUE(v.is_array()) << where << ": " << v;
        break;
      case Kind::Object:
        EXPECT_TRUE(v.is_object()) << where << ": " << v;
        break;
      // Nothing is asked of the value itself. The field must still exist, because checkTable has
      // already required "ok" to be true.
      case Kind::Any:
        break;
    }
  }

  // The two kinds of failure act differently. A field that cannot be read ends the table at once,
  // leaving later rows unchecked, while a value of the wrong kind is recorded and the loop
  // continues. In both cases the calling test body carries on after this returns.
  void checkTable(const std::vector<FieldCase>& table) {
    for (const FieldCase& c : table) {
      for (const std::string& f : c.fields) {
        // For target "MusicManager" and field "volume" the label is "MusicManager.volume", which
        // tells the failing entry apart in a long table.
        const std::string where = c.target + "." + f;
        Json got = get(c.target, f);
        ASSERT_EQ(got["ok"], true) << where << ": " << got;
        expectKind(where, got["value"], c.kind);
      }
    }
  }

  // Declaration order matters here. Members are constructed from top to bottom and destroyed in
  // reverse, so the data directory scope is in place before the runtime and registry exist and is
  // released after they are gone.
  test::DataDirScope data;
  std::shared_ptr<AudioEngine> engine;
  Runtime runtime;
  ControlRegistry registry;
  ScreenParts parts;
  // Initialised from `runtime` and `registry`, so it has to stay declared after both.
  ControlSession session{runtime, registry};
};

// Reads the queue player's fields on a screen that has been stepped once and has recorded nothing.
// The table checks names and kinds, and the comparisons after it pin a few exact values and follow
// two references to the objects they name.
TEST_F(ControlSurfaceTest, TheQueuePlayersFieldsReadUnderTheirNames) {
  checkTable({
      {"MusicManager", {"audioManager", "uiManager", "addMusic", "script"}, Kind::Path},
      {"MusicManager",
       {"Rsource", "pitchText", "RepeatImage", "audioListener", "recording_Progress_Indicator",
        "AudioProgressIndicator", "VideoNotification", "audioNotification"},
       Kind::PathOrNull},
      {"MusicManager",
       {"musicIndex", "volume", "pitch", "interval", "pressInterval", "volumePressed",
        "durationPressed", "muteVolume", "videoWidith", "videoHeight", "AudioSampleRate",
        "AudiochannelCount", "FrameRate", "VideoBitRate", "AudioBitrate", "AudioFrequency"},
       Kind::Number},
      {"MusicManager", {"pause", "loop", "firstPressed", "isrecording"}, Kind::Bool},
      {"MusicManager", {"saveFolder", "VideoPath", "AudioPath"}, Kind::String},
      {"MusicManager",
       {"musics", "musicPathList", "SaveAndShareButtons", "AudioShareSaveButtons"},
       Kind::Array},
      // Recorder parts exist only while recording.
      {"MusicManager",
       {"videoClock", "audioInput", "gameCamera", "camrecorder", "AudioRecorder", "audioClock",
        "Audiorecorder"},
       Kind::Any},
      {"_AudioManager", {"audioSource"}, Kind::Path},
      {"_AudioManager", {"volume", "pitch"}, Kind::Number},
      {"_AudioManager", {"loop"}, Kind::Bool},
      {"UIManager",
       {"musicManager", "loadingScreen", "durationBar", "playPauseImage", "playlistContent",
        "playlistMusicPrefab", "volumeBar", "title", "TimeNow", "TimeThen", "volumePanel"},
       Kind::Path},
      {"UIManager", {"volumeImage", "volumeMuteImage"}, Kind::PathOrNull},
      {"UIManager", {"playPause", "volumeSprites"}, Kind::Array},
      {"UIManager", {"rainbow"}, Kind::Bool},
      {"UIManager", {"nowDuration", "fullDuration", "playlistContentHeight"}, Kind::Number},
      {"UIManager", {"playlistMusicDict"}, Kind::Object},
      {"showVOLUME", {"VolumePanel"}, Kind::Path},
  });
  // The defaults the queue player starts with.
  EXPECT_EQ(get("MusicManager", "videoWidith")["value"], 640);
  EXPECT_EQ(get("MusicManager", "AudioSampleRate")["value"], 44100);
  EXPECT_EQ(get("MusicManager", "firstPressed")["value"], true);
  // JSON arrays compare in order, so "play" must come before "pause".
  EXPECT_EQ(get("UIManager", "playPause")["value"], Json::array({"play", "pause"}));
  // The private volume bar is the slider inside the volume panel.
  EXPECT_EQ(get("UIManager", "volumeBar")["value"], "/Canvas/QueuePanel/VolumePanel/VolumeBar");
  // A label's text and the panel's open state are read on the object the reference names.
  Json title = session.handle({{"cmd", "get"}, {"path", get("UIManager", "title")["value"]}});
  // The label is expected to be the object's first component, so adding another component ahead of
  // it would break this line. The text is compared with the live label rather than a literal,
  // which leaves the wording of the title free to change.
  EXPECT_EQ(title["value"]["components"][0]["text"], parts.queueScreen->title->text()) << title;
  Json panel = session.handle({{"cmd", "get"}, {"path", get("UIManager", "volumePanel")["value"]}});
  EXPECT_EQ(panel["value"]["ownActive"], false) << panel;
}

// Follows one clip through the control surface: LoadClip on the importer, frames until the clip
// appears in the queue, then Play with its queue index, checked on the audio source itself.
TEST_F(ControlSurfaceTest, ClipsLoadAndPlayAndTheFileDialogOpensTheAppsOwnBrowser) {
  test::TempDir music("music");
  // The file's stem matters: the clip is expected to be named "tone", and the lookup below finds
  // it by that name.
  ASSERT_TRUE(test::writeToneMp3(music.file("tone.mp3"), 440.0, 0.5));
  auto call = [&](const std::string& target, const std::string& op, Json args = Json::array()) {
    return session.handle({{"cmd", "call"}, {"target", target}, {"op", op}, {"args", args}});
  };
  ASSERT_EQ(call("AddMusi", "LoadClip", {music.file("tone.mp3")})["ok"], true);
  // The clip joins the queue once decoded.
  auto queued = [&]() -> int {
    // The queue is looked up afresh on each call because stepping the runtime changes it. Entries
    // may be null, so the pointer is tested before its name is read.
    const auto& clips = parts.queue->musics;
    for (std::size_t i = 0; i < clips.size(); ++i)
      if (clips[i] && clips[i]->name() == "tone") return static_cast<int>(i);
    // Zero is a valid queue position, so "not there yet" has to be negative. Both the loop
    // condition and the ASSERT_GE below depend on that.
    return -1;
  };
  // The loop stops as soon as the clip is found. The limit of 2000 steps turns a clip that never
  // arrives into a failed assertion instead of a hang.
  for (int frame = 0; frame < 2000 && queued() < 0; ++frame) runtime.step(0.01);
  const int index = queued();
  ASSERT_GE(index, 0) << "the loaded clip never reached the queue";

  // The nested braces build an array holding one object, so for index 0 the arguments are
  // [{"clip": 0}]: Play takes a single argument, a clip reference given by queue position.
  Json played = call("_AudioManager", "Play", {{{"clip", index}}});
  ASSERT_EQ(played["ok"], true) << played;
  AudioSource& source = *parts.queueAudio->audioSource;
  // Fatal because the next line dereferences the clip.
  ASSERT_TRUE(source.clip());
  EXPECT_EQ(source.clip()->name(), "tone");
  EXPECT_TRUE(source.isPlaying());
  // An index past the end of the queue must come back as a failed reply that names the index. The
  // message is searched for in the dumped reply, so the test does not depend on which key carries
  // it.
  Json missing = call("_AudioManager", "Play", {{{"clip", 99}}});
  EXPECT_EQ(missing["ok"], false) << missing;
  EXPECT_NE(missing.dump().find("no clip 99"), std::string::npos) << missing;

  // The dialog is the in-app browser, answered here as a user would; it starts no program.
  ASSERT_EQ(call("PickMusicFilesNew", "showFileDialog")["ok"], true);
  // The browser is obtained from the runtime, not from ScreenParts, so this is the same dialog
  // that the call through the session opened.
  FileBrowser& browser = fileBrowserOf(runtime);
  ASSERT_TRUE(browser.isOpen());
  EXPECT_EQ(browser.request().title, "Load Music Files and Folders");
  browser.cancel();
  runtime.stepFrames(2);
  EXPECT_FALSE(browser.isOpen());
}

TEST_F(ControlSurfaceTest, TheVisualSetsFieldsReadUnderTheirNames) {
  // Instances are named after their object: the first of each kind stands for the rest.
  auto first = [&](const std::string& kind) {
    // The colon is part of the prefix, so a kind whose name merely begins with the same letters is
    // not matched.
    for (const auto& t : registry.targets())
      if (t->name().starts_with(kind + ":")) return t->name();
    // A fatal assertion cannot be used in a lambda that returns a value. The failure is recorded
    // instead and the bare kind is returned, so the table below still has a target name to report.
    ADD_FAILURE() << "no " << kind;
    return kind;
  };
  const std::string trail = first("KochTrail"), circles = first("TangentCircles");
  checkTable({
      {trail, {"_audioPeer"}, Kind::Path},
      {trail, {"_trailPrefab"}, Kind::PathOrNull},
      {trail,
       {"axis", "_generationCount", "_initiatorSize", "_trailEndCapVertices", "_colorMultiplier",
        "_lerpPosSpeed", "_distanceSnap"},
       Kind::Number},
      {trail,
       {"_keys", "_position", "_trail", "_trailWidthCurve", "_audioBand", "_speedMinMax",
        "_widthMinMax", "_trailTimeMinMax", "_startColor", "_endColor"},
       Kind::Array},
      {trail, {"_trailColor"}, Kind::Object},
      {trail, {"_trailMaterial"}, Kind::Any},
      {circles, {"_audioPeer"}, Kind::Path},
      {circles, {"_circlePrefab", "_innerCircleGO", "_outterCircleGO"}, Kind::PathOrNull},
      {circles,
       {"_innerCircleRadius", "_outerCircleRadius", "_circleAmount", "_distOuterTangent",
        "_movementSmooth", "_radiusChangeSpeed", "_radiusChange", "_thresholdEmission",
        "_emissionMultiplier", "_rotateSpeed", "_rotateTangentObjects", "_thresholdScale",
        "_scaleStart"},
       Kind::Number},
      {circles, {"_emissionBuffer", "_rotateBuffer", "_scaleYOnAudio", "_scaleBuffer"}, Kind::Bool},
      {circles,
       {"_innerCircle", "_outterCircle", "_tangentCircle", "_tangentObject", "_tsL", "_tsLSmooth",
        "_material", "_scaleMinMax"},
       Kind::Array},
      {circles, {"_gradient"}, Kind::Object},
      {circles, {"_materialBase"}, Kind::Any},
      {"PresetSelect", {"_preset"}, Kind::Array},
      {"SpheresOnAmplitude", {"_audioPeer"}, Kind::Path},
      {"SpheresOnAmplitude",
       {"state", "_sphereCount", "_emissionMultiplier", "_threshold"},
       Kind::Number},
      {"SpheresOnAmplitude",
       {"_sphereTransform", "_sphereMat", "_colorOff", "_colorOn", "_sphereState", "_sphereList"},
       Kind::Array},
      {"SpheresOnAmplitude", {"_colorGradient"}, Kind::Object},
      {"SpheresOnAmplitude", {"_material"}, Kind::Any},
      {"PresetKochController", {"_spheresOnAmplitude", "_rotateCam"}, Kind::Path},
      {"PresetKochController",
       {"_innerLines", "_outterlines", "_trailbendedjump", "_trailaround", "_trailfractalinside",
        "_trailbendedjumpOutside"},
       Kind::PathOrNull},
      {"RotateAround", {"_audioPeer"}, Kind::Path},
      {"RotateAround", {"_rotateAxis", "_rotateSpeed"}, Kind::Array},
      {"RotateAround", {"_rotateResultx", "_rotateResulty", "_rotateResultz"}, Kind::Number},
      {"RotateAround", {"_left"}, Kind::Bool},
      {"RotateCam", {"_audioPeer"}, Kind::Path},
      {"RotateCam", {"_rotateAxis", "_rotateSpeed"}, Kind::Array},
      {"RotateAndlook", {"target", "mainCamera"}, Kind::Path},
      {"RotateAndlook", {"speedMod"}, Kind::Number},
      {"RotateAndlook", {"point"}, Kind::Array},
      {"SpectrumManager",
       {"kotchBox", "kotchLines", "circles", "Rays", "specChangeCanvas"},
       Kind::Path},
      {"SpectrumManager",
       {"KotchBoxCamera", "FractoCamera", "CircleCamera", "trailPreset", "circlePreset",
        "AtomicPreset", "BoxPreset", "rayPreset", "anim", "specButton"},
       Kind::PathOrNull},
  });
  // The generator's operations answer on a trail too, and the circle geometry is callable: the
  // circle touching a unit-radius outer circle and an inner one of radius 0.5 at 0 degrees.
  EXPECT_EQ(session.handle({{"cmd", "call"}, {"target", trail}, {"op", "generationCount"}})["ok"],
            true);
  // Each circle is a list of x, y, z and radius, with the outer one first and the angle last.
  // Between an inner rim at 0.5 and an outer rim at 1 the gap is 0.5 wide, so the circle that
  // fills it has radius 0.25 and its centre lies at 0.5 + 0.25 = 0.75.
  Json touching = session.handle(
      {{"cmd", "call"},
       {"target", circles},
       {"op", "TangentCircle"},
       {"args", Json::array({Json::array({0, 0, 0, 1}), Json::array({0, 0, 0, 0.5}), 0})}});
  ASSERT_EQ(touching["ok"], true) << touching;
  // Centre 0.75 along +z, radius 0.25 (the built geometry is within a hundredth of that).
  EXPECT_NEAR(touching["result"][2].get<float>(), 0.75f, 0.01f) << touching;
  EXPECT_NEAR(touching["result"][3].get<float>(), 0.25f, 0.01f) << touching;
  // Lists of two numbers and one number cannot describe a circle of four values, so the call must
  // be refused.
  Json bad = session.handle({{"cmd", "call"},
                             {"target", circles},
                             {"op", "TangentCircle"},
                             {"args", Json::array({Json::array({0, 0}), Json::array({0}), 0})}});
  EXPECT_EQ(bad["ok"], false) << bad;
}

// The table lets FilesOpener's `_mainScript` be null, but the comparison below is stricter: it
// must equal `mainScript`, which the table has already proved to be a path.
TEST_F(ControlSurfaceTest, TheImportersFieldsReadUnderTheirNames) {
  checkTable({
      {"PickMusicFilesNew", {"mainScript"}, Kind::Path},
      {"PickMusicFilesNew", {"supportedFormats"}, Kind::Array},
      {"AddMusi", {"script"}, Kind::Path},
      {"AddMusi", {"supportedFormats", "clips"}, Kind::Array},
      {"FilesOpener", {"_mainScript"}, Kind::PathOrNull},
      {"FilesOpener", {"musicFileType"}, Kind::Any},
  });
  // The format is listed in lower case and without a leading dot.
  EXPECT_EQ(get("PickMusicFilesNew", "supportedFormats")["value"], Json::array({"mp3"}));
  // Once the controller has started, the folder importer answers for the controller.
  EXPECT_EQ(get("FilesOpener", "_mainScript")["value"],
            get("PickMusicFilesNew", "mainScript")["value"]);
  // The path contains a space and names a file this test never creates. The operation must answer
  // all the same.
  Json name = session.handle(
      {{"cmd", "call"}, {"target", "AddMusi"}, {"op", "clipName"}, {"args", {"/music/a b.mp3"}}});
  EXPECT_EQ(name["ok"], true) << name;
}

TEST_F(ControlSurfaceTest, TheShellsFieldsReadUnderTheirNames) {
  checkTable({
      {"TabControlNew",
       {"playList", "spectrum", "manualHandler", "settings", "manager", "maincamera"},
       Kind::Path},
      {"TabControlNew",
       {"handler", "buttonThreeD", "enable3d", "disable3d", "slider", "rotater", "spectrumSetting",
        "visibilityChanger"},
       Kind::PathOrNull},
      {"TabControlNew", {"indicators", "indicatorText"}, Kind::Array},
      {"Demo", {"Controller"}, Kind::Path},
      {"Demo", {"tabButtons"}, Kind::Array},
      {"TabsIndicator", {"demo", "Controller"}, Kind::Path},
      {"TabsIndicator", {"manual", "button3d", "enable3d"}, Kind::PathOrNull},
      {"TabsIndicator", {"Indicators", "button_Indicators"}, Kind::Array},
      {"TabsIndicator",
       {"ActiveSprite", "InactiveSprite", "button_ActiveSprite", "button_InactiveSprite"},
       Kind::String},
      {"GameManager", {"exitPanel", "buttonPulse", "Listp", "tutorialButton"}, Kind::PathOrNull},
      {"GameManager", {"saved", "hidetut", "tutorialAddress"}, Kind::String},
      {"SettingsMenu",
       {"rotationDuration", "rotationEase", "expandDuration", "expandEase", "collapseDuration",
        "collapseEase", "expandFadeDuration", "collapseFadeDuration"},
       Kind::Number},
      {"SettingsMenu", {"withImage", "mainButton"}, Kind::PathOrNull},
      {"SettingsMenu", {"spacing", "menuItems", "mainButtonPosition"}, Kind::Array},
      {"SettingsMenu", {"subscribed"}, Kind::Bool},
      {"TabStrip", {"tabs"}, Kind::Array},
      {"TabStrip",
       {"current", "slideSeconds", "slideEase", "swipeWidth", "swipeFraction", "slide",
        "swipeStart", "swipeAt", "tabChangedHandlers", "scrollStepsPerTab", "scrollGapSeconds",
        "scrolled", "lastScroll"},
       Kind::Number},
      {"TabStrip", {"swiping", "scrollDone"}, Kind::Bool},
      {"GameManager", {"store"}, Kind::Any},
      {"GameManager",
       {"IsSaving", "savedyb", "kPulseSeconds", "kFinishRecordingSeconds"},
       Kind::Number},
      {"GameManager",
       {"closeSomething", "finishRecordings", "wantsScreenAwake", "quitting"},
       Kind::Bool},
      {"GameManager", {"linkOpener"}, Kind::Object},
      {"PlayListAnim",
       {"own", "SettingsAnim", "ManualAnim", "showListB", "showManualB", "showSetting"},
       Kind::Path},
      {"SettingAnim",
       {"own", "listsAnim", "ManualAnim", "showListB", "showManualB", "showSetting"},
       Kind::Path},
      {"CanvasAnim", {"notificationAnimator", "openButton", "closeButton"}, Kind::Path},
      {"RevealButtonShow", {"revealButton", "hideButton", "anim"}, Kind::Path},
      {"RevealPlayList", {"showPlayList", "HidePlayList", "PLay"}, Kind::Path},
      {"HideCanvas", {"canvas", "buttonImage"}, Kind::Path},
      {"HideCanvas", {"canvasOnImage", "canvasOffImage"}, Kind::String},
      {"NewBehaviourScript", {"homePage", "RegisterPAge", "AboutUsPAge"}, Kind::Path},
      {"DefaultController", {"anim"}, Kind::Path},
  });
  EXPECT_EQ(get("GameManager", "saved")["value"], "Azff");
  // The private first-run values, as the shell starts (the pulse routine has set 1).
  EXPECT_EQ(get("GameManager", "IsSaving")["value"], 1);
  EXPECT_EQ(get("GameManager", "savedyb")["value"], 0);
  // The command reads as a list with one element, the program's name, rather than as a single
  // string.
  EXPECT_EQ(get("GameManager", "linkOpener")["value"]["command"], Json::array({"xdg-open"}));
  EXPECT_EQ(get("HideCanvas", "canvasOnImage")["value"], "chrome-show");
  EXPECT_EQ(get("TabStrip", "tabs")["value"].size(), 4u);

  // Every menu item answers under its object's name: its menu, its place, its own widgets.
  const std::vector<std::string> items = {"Music", "Sounds", "Keys"};
  // The order of `items` is the expected menu order, since the loop counter is compared with each
  // item's index: Music 0, Sounds 1, Keys 2.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string item = "SettingsMenuItem:" + items[i];
    checkTable({{item, {"img", "rectTrans", "settingsMenu"}, Kind::Path},
                {item, {"button"}, Kind::PathOrNull},
                {item, {"index"}, Kind::Number}});
    EXPECT_EQ(get(item, "index")["value"], i) << item;
    EXPECT_EQ(get(item, "settingsMenu")["value"], "/Canvas/Chrome/Menu") << item;
  }

  // The public operations run: the menu opens and closes, a swipe too short to switch ends.
  auto call = [&](const std::string& target, const std::string& op, Json args = Json::array()) {
    return session.handle({{"cmd", "call"}, {"target", target}, {"op", op}, {"args", args}});
  };
  // ToggleMenu flips the state, so the first check also relies on the menu starting collapsed. No
  // frame is stepped between the call and the read: `isExpanded` has to change at once, not when
  // the animation ends.
  ASSERT_EQ(call("SettingsMenu", "ToggleMenu")["ok"], true);
  EXPECT_EQ(get("SettingsMenu", "isExpanded")["value"], true);
  ASSERT_EQ(call("SettingsMenu", "ToggleMenu")["ok"], true);
  EXPECT_EQ(get("SettingsMenu", "isExpanded")["value"], false);
  // The swipe travels from 100 to 110. Ten units fall short of a switch, so endSwipe returns false
  // and the strip stays on tab 0.
  ASSERT_EQ(call("TabStrip", "beginSwipe", {100})["ok"], true);
  EXPECT_EQ(get("TabStrip", "swiping")["value"], true);
  ASSERT_EQ(call("TabStrip", "swipeTo", {110})["ok"], true);
  Json ended = call("TabStrip", "endSwipe");
  EXPECT_EQ(ended["result"], false) << ended;
  EXPECT_EQ(get("TabStrip", "current")["value"], 0);
  // A sideways scroll moves one tab per gesture: a second step straight after moves no further.
  EXPECT_EQ(call("TabStrip", "scroll", {1, 100})["result"], true);
  // The second argument is the time of the step, passed in by the caller, so no real waiting is
  // needed. The two steps are 0.1 apart and count as one gesture: the first moves from tab 0 to 1
  // and the second returns false.
  EXPECT_EQ(call("TabStrip", "scroll", {1, 100.1})["result"], false);
  EXPECT_EQ(get("TabStrip", "current")["value"], 1);
  EXPECT_EQ(call("GameManager", "DisablePulse")["ok"], true);
  EXPECT_EQ(call("SettingsMenu", "HideCoverAfterCollapse")["ok"], true);
}

// Checks values with structure: spectrum arrays by length, a material by its colour channels, and
// menu items by position before and after the menu opens.
TEST_F(ControlSurfaceTest, SpectraColoursAndMenuPlacesReadAsValues) {
  Json bands = get("AudioPeerTan", "_audioBand64");
  ASSERT_EQ(bands["ok"], true) << bands;
  EXPECT_EQ(bands["value"].size(), 64u);
  EXPECT_EQ(get("AudioPeerTan", "_audioBandBuffer64")["value"].size(), 64u);

  // A material reads as the colours it is drawn with, not only its name.
  ASSERT_FALSE(parts.kochLines.empty());
  KochLine& line = *parts.kochLines.front();
  ASSERT_TRUE(line._material);
  // The colour is set on the material directly and read back through the session with no frame
  // between. The channel values are exact in binary, so a float converted to JSON still equals the
  // literal; 0.1 would not. The 2.0 shows that emission above 1 is not clamped.
  line._material->setColor(Material::kEmissionColor, {0.5f, 0.25f, 2.0f, 1.0f});
  // The name is built by the registry's own helper, so the test follows the naming scheme instead
  // of repeating it.
  const std::string target = ControlRegistry::instanceName("KochLine", line.object().name());
  Json material = get(target, "_material");
  ASSERT_EQ(material["ok"], true) << material;
  EXPECT_EQ(material["value"]["name"], line._material->name()) << material;
  EXPECT_EQ(material["value"]["_EmissionColor"], Json::array({0.5, 0.25, 2.0, 1.0})) << material;
  // This colour was not set here, so its four channels are counted but not compared.
  EXPECT_EQ(material["value"]["_Color"].size(), 4u) << material;

  // The items fan out from the main button by the spacing and fold back onto it.
  auto place = [&](const std::string& item) { return get(item, "anchoredPosition")["value"]; };
  const Json home = get("SettingsMenu", "mainButtonPosition")["value"];
  const Json spacing = get("SettingsMenu", "spacing")["value"];
  const std::vector<std::string> items = {"Music", "Sounds", "Keys"};
  // While the menu is collapsed, each item sits exactly on the main button. This must run before
  // the toggle below.
  for (const std::string& item : items) EXPECT_EQ(place("SettingsMenuItem:" + item), home);
  session.handle({{"cmd", "call"}, {"target", "SettingsMenu"}, {"op", "ToggleMenu"}});
  // The items move over time, so their places are read after 120 frames, once the opening has had
  // time to finish.
  runtime.stepFrames(120);
  // Item i rests i + 1 spacings from the main button. With home (10, 20) and spacing (0, -50),
  // Sounds at index 1 would be at (10, 20 - 100) = (10, -80).
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Json at = place("SettingsMenuItem:" + items[i]);
    // Fatal because the loop below indexes both coordinates.
    ASSERT_TRUE(at.is_array() && at.size() == 2) << at;
    for (std::size_t axis = 0; axis < 2; ++axis)
      EXPECT_NEAR(at[axis].get<float>(),
                  home[axis].get<float>() + spacing[axis].get<float>() * float(i + 1), 0.01f)
          << items[i] << ": " << at;
  }
}

// With an argument a volume step moves by that amount, and without one it moves by
// `volumePressed`. The state is set on the component directly, the steps go through the session,
// and the result is read on the component again.
TEST_F(ControlSurfaceTest, QueueStepsTakeWholeStepsOrTheConfiguredOnes) {
  auto call = [&](const std::string& op, Json args = Json::array()) {
    return session.handle(
        {{"cmd", "call"}, {"target", "MusicManager"}, {"op", op}, {"args", args}});
  };
  parts.queue->volume = 50.0f;
  // A fractional configured step cannot be mistaken for a sized one. The sequence runs 50 + 5 =
  // 55, 55 - 10 = 45, 45 + 1.5 = 46.5, and back to 45.
  parts.queue->volumePressed = 1.5f;
  ASSERT_EQ(call("VolumeUp", {5})["ok"], true);
  EXPECT_FLOAT_EQ(parts.queue->volume, 55.0f);
  ASSERT_EQ(call("VolumeDown", {10})["ok"], true);
  EXPECT_FLOAT_EQ(parts.queue->volume, 45.0f);
  ASSERT_EQ(call("VolumeUp")["ok"], true);
  EXPECT_FLOAT_EQ(parts.queue->volume, 46.5f);
  ASSERT_EQ(call("VolumeDown")["ok"], true);
  EXPECT_FLOAT_EQ(parts.queue->volume, 45.0f);
  // The sized forms take whole steps only.
  EXPECT_EQ(call("VolumeUp", {2.5})["ok"], false);
  // The refused call must leave the volume alone. A step of 2.5 applied as it is would give 47.5,
  // and rounded it would give 47 or 48.
  EXPECT_FLOAT_EQ(parts.queue->volume, 45.0f);
  // The position steps answer in both forms, with or without a clip on the source.
  for (const char* op : {"DurationUp", "DurationDown"}) {
    // This test loads no clip, so both forms must answer even when there is nothing to move
    // through.
    EXPECT_EQ(call(op)["ok"], true) << op;
    EXPECT_EQ(call(op, {3})["ok"], true) << op;
  }
}

// One ChangeTab call has to carry through to the shell's current tab, the strip's position and the
// enabled cameras. The test goes to the visualizer and back, so each camera is seen both on and
// off.
TEST_F(ControlSurfaceTest, ATabChosenByNameIsShownWithItsCamera) {
  auto change = [&](const std::string& tab) {
    return session.handle(
        {{"cmd", "call"}, {"target", "TabControlNew"}, {"op", "ChangeTab"}, {"args", {tab}}});
  };
  // Both cameras are dereferenced below, so a missing one stops the test here.
  ASSERT_TRUE(parts.mainCamera && parts.kochBoxCamera);
  ASSERT_EQ(change("spectrum")["ok"], true);
  runtime.stepFrames(2);
  EXPECT_FALSE(parts.mainCamera->enabled());
  EXPECT_TRUE(parts.kochBoxCamera->enabled()) << "no camera shows the visualizer tab";
  EXPECT_EQ(get("Shell", "currentTab")["value"], "spectrum");
  // The tab was chosen by name, not by swiping, yet the strip must follow: "spectrum" is position
  // 1 and "playList" is position 0.
  EXPECT_EQ(get("TabStrip", "current")["value"], 1) << "the strip stayed behind";
  ASSERT_EQ(change("playList")["ok"], true);
  runtime.stepFrames(2);
  EXPECT_TRUE(parts.mainCamera->enabled());
  EXPECT_FALSE(parts.kochBoxCamera->enabled());
  EXPECT_EQ(get("TabStrip", "current")["value"], 0);
}

}  // namespace
}  // namespace orbitone
