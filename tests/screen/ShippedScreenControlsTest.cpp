// The shipped screen as a user meets it: every button and slider is reached through the control
// interface, has a handler, and changes something the interface can see.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlSession.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "screen/Screen.h"
#include "screen/ScreenControls.h"
#include "shell/GameManager.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Builds the shipped screen on a headless mixer and drives it through requests to a
// ControlSession. The main test gathers a long ordered list of uses, then for each one takes a
// snapshot, presses or slides, steps the runtime and expects the snapshot to differ. The uses
// share one running screen, so each starts from what its predecessors left, and moving an entry
// can leave a later one hidden or without effect. At the end the used paths are held against the
// registry's bindings, which catches a bound widget the walk missed. The second test covers the
// check that refuses widgets without a handler.
class ShippedScreenTest : public ::testing::Test {
 protected:
  // The engine is attached before the screen is built, so the screen's parts find a mixer on the
  // runtime. The closing step runs one frame, so a test starts on a screen that has already been
  // updated once.
  void SetUp() override {
    AudioEngine::Options audio;
    audio.device = AudioEngine::Device::Headless;
    engine = AudioEngine::create(audio);
    ASSERT_TRUE(engine);
    engine->attach(runtime);
    parts = buildScreen(runtime, registry);
    runtime.step();
  }

  // Sends one request and records a failure unless the answer carries "ok": true; a missing "ok"
  // counts as false. The check is an EXPECT, so the caller still gets the answer and the walk goes
  // on after a failed request.
  Json request(const Json& r) {
    Json answer = session.handle(r);
    EXPECT_TRUE(answer.value("ok", false)) << r.dump() << " -> " << answer.dump();
    return answer;
  }

  // Every field of every target, and every object's state, except `skipped`'s own (a moved
  // slider's value is the move, not its effect).
  Json state(const std::string& skipped) {
    Json fields;
    // Keys have the form "target.field", so equal field names on two targets stay apart.
    for (const auto& t : registry.targets())
      for (const auto& f : t->fields()) fields[t->name() + "." + f.name] = f.read();
    Json tree = session.handle({{"cmd", "tree"}})["tree"];
    stripObject(tree, skipped);
    return {{"fields", fields}, {"tree", tree}};
  }

  // Walks down the tree until the path matches, then drops only that object's components. Its
  // children stay in the snapshot, so a change in a child of the pressed widget still counts as an
  // effect. An object without children ends the descent, as iterating a null Json visits nothing.
  static void stripObject(Json& tree, const std::string& path) {
    if (tree.value("path", "") == path) {
      tree.erase("components");
      return;
    }
    for (Json& child : tree["children"]) stripObject(child, path);
  }

  // Adds two songs and starts the first, so that Next and Previous have somewhere to go. An ASSERT
  // that fails in here leaves this helper only, not the test that called it.
  void playTwoSongs() {
    ASSERT_TRUE(test::writeToneMp3(data.path() + "/first.mp3", 440.0, 3.0));
    ASSERT_TRUE(test::writeToneMp3(data.path() + "/second.mp3", 660.0, 3.0));
    request({{"cmd", "call"},
             {"target", "Script"},
             {"op", "AddSong"},
             {"args", {data.path() + "/first.mp3"}}});
    request({{"cmd", "call"},
             {"target", "Script"},
             {"op", "AddSong"},
             {"args", {data.path() + "/second.mp3"}}});
    // The braces nest one deeper than for AddSong because the single argument is itself an object:
    // args is [{"song": 0}].
    request({{"cmd", "call"}, {"target", "Script"}, {"op", "PlaySong"}, {"args", {{{"song", 0}}}}});
    // The song is not ready when the call returns, so frames are stepped until it plays. The clip
    // is tested first because there is none until loading is done. The 3000 rounds of at least 1
    // ms each bound the wait, so a song that never starts fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 3000 && !(parts.songSource->clip() && parts.songSource->isPlaying()); ++i) {
      runtime.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(parts.songSource->isPlaying());
    runtime.stepFrames(10);
  }

  // Declared first, so the data folder is set up before the engine and runtime exist and is
  // removed after they are gone.
  test::DataDirScope data;
  std::shared_ptr<AudioEngine> engine;
  Runtime runtime;
  ControlRegistry registry;
  ScreenParts parts;
  // Holds on to the runtime and the registry, so it must stay declared after both; members are
  // destroyed in reverse order and the session has to go first.
  ControlSession session{runtime, registry};
};

TEST_F(ShippedScreenTest, EveryButtonAndSliderHasAHandlerAndChangesWhatTheInterfaceSees) {
  playTwoSongs();

  // A user's way through the screen. `open` shows a console first (as its panel buttons do);
  // `slide` moves a slider instead of pressing a button.
  struct Use {
    std::string path;
    // Empty means press. Presence is what counts, not the value, so a slide to 0 would still be a
    // slide.
    std::optional<float> slide = {};
    // Names an operation of VideoPanelController. It is called before the first snapshot, so
    // showing the console is not mistaken for the effect of the button.
    std::string open = {};
  };
  const std::string video = "/Canvas/RecordWindows/Video/";
  const std::string audio = "/Canvas/RecordWindows/Audio/";
  // The order is part of the test: a press that picks what is already picked would change nothing
  // and fail. Opposites such as PitchUp and PitchDown therefore follow each other, and a choice
  // among several never repeats the one in force.
  std::vector<Use> uses = {
      {.path = "/Canvas/Player/Progress", .slide = 0.5f},
      {.path = "/Canvas/Player/Play"},
      {.path = "/Canvas/Player/Next"},
      {.path = "/Canvas/Player/Previous"},
      {.path = "/Canvas/Player/Repeat"},
      {.path = "/Canvas/Player/Shuffle"},
      {.path = "/Canvas/Sound/Volume", .slide = 0.3f},
      {.path = "/Canvas/Sound/SpatialBlend", .slide = 0.5f},
      {.path = "/Canvas/Sound/Spread", .slide = 90.0f},
      {.path = "/Canvas/Sound/Directivity3"},
      {.path = "/Canvas/Sound/Directivity1"},
      {.path = "/Canvas/Sound/Directivity2"},
      {.path = "/Canvas/Sound/PitchUp"},
      {.path = "/Canvas/Sound/PitchDown"},
      {.path = "/Canvas/Sound/Faster"},
      {.path = "/Canvas/Sound/Slower"},
      {.path = "/Canvas/Sound/Toggle3D"},
  };
  // The reverb starts off, so "Off" goes last.
  for (const auto& b : registry.bindings())
    if (b.path.rfind("/Canvas/Reverb/", 0) == 0 && b.path != "/Canvas/Reverb/Off")
      uses.push_back({.path = b.path});
  // The loop above takes the other reverb buttons from the registry, so a reverb button added to
  // the screen is walked without being listed here.
  uses.push_back({.path = "/Canvas/Reverb/Off"});
  uses.push_back({.path = video + "Res4", .open = "TakeMeToRecVid"});
  // The console opened for Res4 is still up, so these rows need no `open` of their own. Each picks
  // a row other than the last one picked.
  for (int row : {3, 2, 1}) uses.push_back({.path = video + "Res" + std::to_string(row)});
  // Start appears twice per console because one recording ends with Stop and the next with Cancel.
  // Back sits between them, when nothing records and the button is shown.
  uses.insert(uses.end(), {
                              {.path = video + "Start"},
                              {.path = video + "Stop"},
                              {.path = video + "Back"},
                              {.path = video + "Start"},
                              {.path = video + "Cancel"},
                              {.path = audio + "Start", .open = "TakeMeToRecAudio"},
                              {.path = audio + "Stop"},
                              {.path = audio + "Back"},
                              {.path = audio + "Start"},
                              {.path = audio + "Cancel"},
                              {.path = "/Canvas/Playlist/Delete", .open = "CancleRecordWindows"},
                              {.path = "/Canvas/Playlist/Clear"},
                              {.path = "/Canvas/Playlist/Add"},
                          });
  // The queue player's panel, with a clip in its queue.
  request({{"cmd", "call"},
           {"target", "MusicManager"},
           {"op", "QueueFile"},
           {"args", {data.path() + "/first.mp3"}}});
  // This request and the wait run now, while the entries in `uses` are only acted on in the loop
  // further down. The queue thus holds its clip before the first button of the whole walk is
  // pressed.
  for (int i = 0; i < 3000 && parts.queue->pendingFiles() > 0; ++i) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::string queuePanel = "/Canvas/QueuePanel/";
  // Play comes first so that the duration slider and the track buttons act on a running clip. As
  // in the consoles, each Start is paired once with Stop and once with Cancel.
  uses.insert(uses.end(), {
                              {.path = queuePanel + "Play"},
                              {.path = queuePanel + "Duration", .slide = 1.0f},
                              {.path = queuePanel + "Next"},
                              {.path = queuePanel + "Previous"},
                              {.path = queuePanel + "Mute"},
                              {.path = queuePanel + "VolumeUp"},
                              {.path = queuePanel + "VolumeDown"},
                              {.path = queuePanel + "VolumePanel/VolumeBar", .slide = 60.0f},
                              {.path = queuePanel + "Volume"},
                              {.path = queuePanel + "VolumeInfo/Show"},
                              {.path = queuePanel + "Record/VideoStart"},
                              {.path = queuePanel + "Record/VideoStop"},
                              {.path = queuePanel + "Record/VideoStart"},
                              {.path = queuePanel + "Record/VideoCancel"},
                              {.path = queuePanel + "Record/SoundStart"},
                              {.path = queuePanel + "Record/SoundStop"},
                              {.path = queuePanel + "Record/SoundStart"},
                              {.path = queuePanel + "Record/SoundCancel"},
                          });
  // The visual sets, each with its presets in an order where every press changes something.
  const std::string spectrum = "/Canvas/Spectrum/";
  // The name is the button under SetChoice and the numbers are its presets in pressing order.
  // KochBox, for example, gives SetChoice/KochBox, then BoxPreset/Preset1, Preset3 and Preset2.
  const std::pair<const char*, std::vector<int>> sets[] = {{"KochBox", {1, 3, 2}},
                                                           {"Circles", {2, 3, 4, 1}},
                                                           {"Rays", {2, 3, 1}},
                                                           {"KochLines", {1, 4, 5, 6, 7, 8, 2, 3}}};
  // Matched to `sets` by index, so both arrays must keep the same order and length, and the loop
  // bound of 4 must follow them.
  const char* panels[] = {"BoxPreset/", "CirclePreset/", "RayPreset/", "TrailPreset/"};
  for (std::size_t i = 0; i < 4; ++i) {
    // The set is chosen before its presets, since the preset buttons must be visible when they are
    // pressed.
    uses.push_back({.path = spectrum + "SetChoice/" + sets[i].first});
    for (int preset : sets[i].second)
      uses.push_back({.path = spectrum + panels[i] + "Preset" + std::to_string(preset)});
  }
  // Close and ShowSets, then Hide and SpectrumButton, undo one another, so each finds its panel in
  // the state it needs.
  uses.insert(uses.end(), {{.path = spectrum + "SetChoice/Nothing"},
                           {.path = spectrum + "SetChoice/Close"},
                           {.path = spectrum + "ShowSets"},
                           {.path = spectrum + "Hide"},
                           {.path = "/Canvas/SpectrumButton"}});
  // The app shell: the rail, the tab pages' buttons, the chrome, the settings menu, the help,
  // the dialogs and the hints, in an order where each is shown when it is pressed.
  parts.shell.game->linkOpener.command = {"true"};  // no browser in a test
  // Writes a playlist file before the walk starts, while both songs are still listed. Without a
  // file, the Yes of the clear-playlists dialog would have nothing to delete and would not ask the
  // app to quit, which the loop below expects.
  request({{"cmd", "call"}, {"target", "Script"}, {"op", "SavePlaylist"}});
  const std::string rail = "/Canvas/Rail/";
  const std::string tabs = "/Canvas/Tabs/";
  const std::string chrome = "/Canvas/Chrome/";
  // Buttons that open a dialog appear once for each answer: ClearPlaylists is pressed before No
  // and again before Yes, and Quit likewise. The Yes of the exit dialog must stay last, because
  // its quit request is checked right after the loop.
  uses.insert(uses.end(), {
                              {.path = rail + "PlayList"},  // slides the open panel away
                              {.path = rail + "PlayList"},  // and back
                              {.path = tabs + "PlayList/ShowPlayLists"},
                              {.path = tabs + "PlayList/HidePlayLists"},
                              {.path = rail + "Spectrum"},
                              {.path = "/Canvas/RecordChoice/RecordVideo"},
                              {.path = tabs + "Spectrum/CloseRecord"},
                              {.path = "/Canvas/RecordChoice/RecordSound"},
                              {.path = tabs + "Spectrum/CloseRecord"},
                              {.path = rail + "Manual"},
                              {.path = tabs + "Manual/Walk"},
                              {.path = tabs + "Manual/Walk"},
                              {.path = tabs + "Manual/Microphone"},
                              {.path = tabs + "Manual/Microphone"},
                              {.path = tabs + "Open/Settings"},
                              {.path = tabs + "Settings/ShowRecording"},
                              {.path = tabs + "Settings/ShowAbout"},
                              {.path = tabs + "Settings/About/ClearPlaylists"},
                              {.path = chrome + "Dialogs/ClearPlaylists/No"},
                              {.path = tabs + "Settings/About/ClearPlaylists"},
                              {.path = chrome + "Dialogs/ClearPlaylists/Yes"},
                              {.path = tabs + "Settings/About/Quit"},
                              {.path = chrome + "Dialogs/Exit/No"},
                              {.path = tabs + "Settings/ShowSound"},
                              {.path = rail + "Settings"},
                              {.path = tabs + "Open/Manual"},
                              {.path = tabs + "Open/PlayList"},
                              {.path = chrome + "Bar/More"},
                              {.path = chrome + "Bar/Less"},
                              {.path = chrome + "HelpOpen"},
                              {.path = chrome + "Help/Close"},
                              {.path = chrome + "Menu/Main"},
                              {.path = chrome + "Menu/Sounds"},
                              {.path = chrome + "Menu/Main"},
                              {.path = chrome + "Menu/Keys"},
                              {.path = chrome + "Help/Close"},
                              {.path = chrome + "Menu/Main"},
                              {.path = chrome + "Menu/Music"},
                              {.path = chrome + "Menu/Main"},
                              {.path = chrome + "MenuCover"},
                              {.path = chrome + "Hints/Tutorial"},
                              {.path = "/Canvas/CleanView"},
                              {.path = "/Canvas/CleanView"},
                              {.path = rail + "Settings"},
                              {.path = tabs + "Settings/ShowAbout"},
                              {.path = tabs + "Settings/About/Quit"},
                              {.path = chrome + "Dialogs/Exit/Yes"},
                          });

  // Bound to operations that have no effect a user could see from where the button is: the
  // back buttons show only while nothing records, and adding music opens the import, which this
  // screen does not carry.
  const std::set<std::string> withoutVisibleEffect = {video + "Back", audio + "Back",
                                                      "/Canvas/Playlist/Add"};
  // The settings menu's main button runs the menu's own subscription, not a binding.
  const std::set<std::string> ownHandler = {chrome + "Menu/Main"};

  // Paths acted on so far; a set, since several buttons are pressed more than once.
  std::set<std::string> used;
  for (const Use& use : uses) {
    SCOPED_TRACE(use.path);
    if (!use.open.empty())
      request({{"cmd", "call"}, {"target", "VideoPanelController"}, {"op", use.open}});
    // Lets the console just opened, or anything left over from the previous use, settle into the
    // `before` snapshot.
    runtime.step();
    // Both snapshots leave out the same widget. For Volume slid to 0.3, the slider's own new value
    // is ignored, so the change has to show elsewhere, in a target's field or in another object.
    Json before = state(use.path);
    Json answer = use.slide ? request({{"cmd", "slide"}, {"path", use.path}, {"value", *use.slide}})
                            : request({{"cmd", "press"}, {"path", use.path}});
    // "ok" only says that the request was understood; "result" says whether the widget took the
    // press or slide, which a hidden one does not.
    EXPECT_EQ(answer["result"], true) << "hidden or unusable";
    runtime.stepFrames(20);  // panels and the menu finish moving
    if (!withoutVisibleEffect.count(use.path)) {
      // Json::diff returns a patch array that is empty exactly when the two snapshots are equal.
      EXPECT_FALSE(Json::diff(before, state(use.path)).empty()) << "no visible change";
    }
    used.insert(use.path);
    // Deleting the playlists asks the app to quit; the walk through the screen goes on.
    if (use.path == chrome + "Dialogs/ClearPlaylists/Yes") {
      EXPECT_TRUE(AppLifecycle::quitRequested());
      // The request is a process-wide flag. Clearing it here makes the check after the loop prove
      // that the exit dialog set it again.
      AppLifecycle::resetQuit();
    }
  }
  EXPECT_TRUE(AppLifecycle::quitRequested());  // the exit panel's Yes
  AppLifecycle::resetQuit();

  // Every bound widget was used, but the share and save buttons, which stay unusable until a
  // recording is done (their operations are tested with the desktop's dialogs stood in).
  const std::multiset<std::pair<std::string, std::string>> shareAndSave = {
      {video + "Share", "Script.OnShareButtonClick"},
      {video + "Save", "Script.OnSaveToCameraRollButtonClick"},
      {audio + "Share", "Script.OnAudioShareButtonClick"},
      {audio + "Save", "Script.OnAudioSaveToCameraRollButtonClick"},
      {audio + "Save", "Script.SaveAudioFile"},
      {"/Canvas/QueuePanel/Record/Share", "MusicManager.OnShareButtonClick"},
      {"/Canvas/QueuePanel/Record/Save", "MusicManager.OnSaveToCameraRollButtonClick"},
      {"/Canvas/QueuePanel/Record/AudioShare", "MusicManager.OnAudioShareButtonClick"},
      {"/Canvas/QueuePanel/Record/AudioSave", "MusicManager.OnAudioSaveToCameraRollButtonClick"},
      {"/Canvas/QueuePanel/Record/AudioSave", "MusicManager.SaveAudioFile"},
  };
  // A multiset of path and operation pairs, because AudioSave and the audio console's Save are
  // each bound to two operations, and a pair bound twice by mistake would show up as a surplus.
  std::multiset<std::pair<std::string, std::string>> shareAndSaveBound;
  for (const WidgetBinding& b : registry.bindings()) {
    // An empty operation is accepted only for widgets listed as having their own handler.
    EXPECT_TRUE(!b.operation.empty() || ownHandler.count(b.path)) << b.path << " is left unbound";
    // The match is on any part of the path, so a new button with Share or Save in its path lands
    // in this group and must be added to the expected list above, even if the walk presses it.
    if (b.path.find("Share") != std::string::npos || b.path.find("Save") != std::string::npos)
      shareAndSaveBound.insert({b.path, b.operation});
    else
      EXPECT_TRUE(used.count(b.path)) << b.path << " is bound but not used by this test";
  }
  EXPECT_EQ(shareAndSaveBound, shareAndSave);
}

// The shipped screen passes the check as it is. A button and a slider without handlers are then
// added together, and the check is expected to name one at a time: the button first, then the
// slider once the button is excused.
TEST_F(ShippedScreenTest, AWidgetWithoutHandlerFailsTheAssemblyNamingIt) {
  EXPECT_NO_THROW(requireBoundWidgets(registry, *parts.canvas, parts.script->songButton->parent()));
  SceneObject* sound = runtime.find("/Canvas/Sound");
  // The button goes onto the existing Sound object itself, so the error gives that object's path
  // rather than a new child's.
  sound->add<Button>();  // nothing binds it
  runtime.createObject("Balance", sound)->add<Slider>(0.0f, 1.0f, 0.5f);
  try {
    requireBoundWidgets(registry, *parts.canvas, parts.script->songButton->parent());
    FAIL() << "no widget was refused";
  } catch (const ControlError& e) {
    EXPECT_STREQ(e.what(), "Button /Canvas/Sound has no handler");
  }
  // Excuses this one button and nothing below it, so the next run gets past Sound and stops at its
  // child Balance.
  registry.leaveUnbound(*sound->component<Button>(), "test");
  try {
    requireBoundWidgets(registry, *parts.canvas, parts.script->songButton->parent());
    FAIL() << "the slider was not refused";
  } catch (const ControlError& e) {
    EXPECT_STREQ(e.what(), "Slider /Canvas/Sound/Balance has no handler");
  }
}

}  // namespace
}  // namespace orbitone
