// Every component of the shipped screen answers for each of its fields under the field's own
// name: plain values as they are, references as the path of an object that exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlSession.h"
#include "platform/core/Runtime.h"
#include "screen/Screen.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// What a field must read as. `Path` is a reference: the path of an object `get` can read.
enum class Kind { Path, PathOrNull, Number, Bool, String, Array, Object, Any };

struct FieldCase {
  std::string target;
  std::vector<std::string> fields;
  Kind kind;
};

class ControlSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngine::Options audio;
    audio.device = AudioEngine::Device::Headless;
    engine = AudioEngine::create(audio);
    ASSERT_TRUE(engine);
    engine->attach(runtime);
    parts = buildScreen(runtime, registry);
    runtime.step();
  }

  Json get(const std::string& target, const std::string& field) {
    return session.handle({{"cmd", "get"}, {"target", target}, {"field", field}});
  }

  void expectKind(const std::string& where, const Json& v, Kind kind) {
    switch (kind) {
      case Kind::Path:
        ASSERT_TRUE(v.is_string() && v.get<std::string>().starts_with("/")) << where << ": " << v;
        EXPECT_EQ(session.handle({{"cmd", "get"}, {"path", v}})["ok"], true) << where << ": " << v;
        break;
      case Kind::PathOrNull:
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
      case Kind::Any:
        break;
    }
  }

  void checkTable(const std::vector<FieldCase>& table) {
    for (const FieldCase& c : table) {
      for (const std::string& f : c.fields) {
        const std::string where = c.target + "." + f;
        Json got = get(c.target, f);
        ASSERT_EQ(got["ok"], true) << where << ": " << got;
        expectKind(where, got["value"], c.kind);
      }
    }
  }

  test::DataDirScope data;
  std::shared_ptr<AudioEngine> engine;
  Runtime runtime;
  ControlRegistry registry;
  ScreenParts parts;
  ControlSession session{runtime, registry};
};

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
        "playlistMusicPrefab", "volumeBar"},
       Kind::Path},
      {"UIManager", {"volumeImage", "volumeMuteImage"}, Kind::PathOrNull},
      {"UIManager", {"title", "TimeNow", "TimeThen"}, Kind::String},
      {"UIManager", {"playPause", "volumeSprites"}, Kind::Array},
      {"UIManager", {"rainbow", "volumePanel"}, Kind::Bool},
      {"UIManager", {"nowDuration", "fullDuration", "playlistContentHeight"}, Kind::Number},
      {"UIManager", {"playlistMusicDict"}, Kind::Object},
      {"showVOLUME", {"VolumePanel"}, Kind::Path},
  });
  // The defaults the queue player starts with.
  EXPECT_EQ(get("MusicManager", "videoWidith")["value"], 640);
  EXPECT_EQ(get("MusicManager", "AudioSampleRate")["value"], 44100);
  EXPECT_EQ(get("MusicManager", "firstPressed")["value"], true);
  EXPECT_EQ(get("UIManager", "playPause")["value"], Json::array({"play", "pause"}));
  // The private volume bar is the slider inside the volume panel.
  EXPECT_EQ(get("UIManager", "volumeBar")["value"], "/Canvas/QueuePanel/VolumePanel/VolumeBar");
}

}  // namespace
}  // namespace orbitone
