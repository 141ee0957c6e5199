// The headless app driven end to end through its control interface, as scripts drive it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/ChildApp.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using test::ChildApp;

// Each test gets its own app process and an empty scratch folder. The folder is declared before
// the app because members are built in order and destroyed in reverse: it exists when the app
// starts and is still there when the app is torn down. The helpers send one request and read its
// answer before going on, so answers can't be mixed up between them.
class HeadlessControlTest : public ::testing::Test {
 protected:
  test::TempDir dir{"headless"};
  ChildApp app{{"--headless", "--control", "-", "--data-dir", dir.file("data")},
               dir.file("stderr.txt")};

  // The arguments travel as a JSON array even when there is one, so a call with a single path
  // passes it in braces.
  Json call(const std::string& op, Json args = Json::array()) {
    return app.request({{"cmd", "call"}, {"target", "Script"}, {"op", op}, {"args", args}});
  }
  Json field(const std::string& name, const std::string& target = "Script") {
    return app.request({{"cmd", "get"}, {"target", target}, {"field", name}});
  }
  // A widget or object field names its object; the object is read by that path.
  Json objectOf(const std::string& name) {
    return app.request({{"cmd", "get"}, {"path", field(name)["value"]}})["value"];
  }
  // The time step is simulated, not wall time: 60 frames at the default are one second for the app
  // however fast they run.
  Json step(int frames, double dt = 1.0 / 60.0) {
    return app.request({{"cmd", "step"}, {"frames", frames}, {"dt", dt}});
  }
  // Loading decodes on worker threads in wall time, so step in small slices until it lands.
  bool stepUntil(const std::function<bool()>& done, int slices = 400) {
    // The condition is checked before stepping, so one that already holds costs no frames. The
    // default 400 slices allow 800 frames, about 13 simulated seconds, and at least 2 seconds of
    // sleep for the decoder. These frames also move on whatever is playing, so a test tone must be
    // long enough to bear the wait.
    for (int i = 0; i < slices; ++i) {
      if (done()) return true;
      step(2);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The last slice may be the one that brought the result, so it is looked at once more.
    return done();
  }
  std::string clipName() {
    // With no clip the value is not a string, and get<std::string>() would throw. The check lets a
    // wait on the clip's name poll before anything has loaded.
    Json clip = field("clip", "AudioSource:Speaker")["value"];
    return clip.is_string() ? clip.get<std::string>() : "";
  }
  std::string tone(const std::string& name, double hz, double seconds) {
    std::string path = dir.file(name);
    // ASSERT_TRUE can't be used here: it returns without a value, and this function returns the
    // path.
    EXPECT_TRUE(test::writeToneMp3(path, hz, seconds));
    return path;
  }
};

// The duplicate is a copy of the first song in another folder, so the full paths differ and only
// the file names match. AddSong still answers ok for it. The refusal shows in the song list, which
// keeps two entries, and in the log.
TEST_F(HeadlessControlTest, TwoSongsPlayInTurnAndTheDuplicateIsRefused) {
  std::string first = tone("first.mp3", 440.0, 1.0);
  std::string second = tone("second.mp3", 880.0, 3.0);
  EXPECT_EQ(call("AddSong", {first})["ok"], true);
  EXPECT_EQ(call("AddSong", {second})["ok"], true);
  std::filesystem::create_directories(dir.file("elsewhere"));
  std::filesystem::copy_file(first, dir.file("elsewhere/first.mp3"));
  EXPECT_EQ(call("AddSong", {dir.file("elsewhere/first.mp3")})["ok"], true);
  EXPECT_EQ(field("_currentPlayList")["value"]["songs"], Json::array({first, second}));
  Json log = app.request({{"cmd", "log"}, {"since", 0}});
  EXPECT_NE(log["lines"].dump().find("first.mp3Already in playlsit"), std::string::npos);

  EXPECT_EQ(field("_currentIndex")["value"], -1);
  // The answer comes before the file is decoded, which is why the clip is waited for below. The
  // innermost braces make the object {"song":0}, and the outer ones make the argument array around
  // it.
  EXPECT_EQ(call("PlaySong", {{{"song", 0}}}), Json::parse(R"({"ok":true,"result":null})"));
  ASSERT_TRUE(stepUntil([&] { return clipName() == "first.mp3"; }));
  EXPECT_EQ(field("_currentIndex")["value"], 0);
  EXPECT_EQ(objectOf("totalTime")["components"][0]["text"], "0:01");

  // Past the end of the first song, repeat-all moves on to the second.
  step(75);
  // 75 frames of 1/60 s are 1.25 s, enough to pass the end of the 1 s tone. The next song then has
  // to be decoded too, so its clip is waited for rather than expected at once.
  ASSERT_TRUE(stepUntil([&] { return clipName() == "second.mp3"; }));
  EXPECT_EQ(field("_currentIndex")["value"], 1);
  // Half a second gives the analyser sound to work on and stays well within the 3 s tone, so the
  // source must still be playing afterwards.
  step(30);
  EXPECT_EQ(field("isPlaying", "AudioSource:Speaker")["value"], true);
  Json bands = field("_audioBandBuffer", "AudioPeer")["value"];
  // Taking the loudest band keeps the check independent of which band the 880 Hz tone falls in.
  double loudest = 0.0;
  for (const auto& band : bands) loudest = std::max(loudest, band.get<double>());
  EXPECT_GT(loudest, 0.5) << bands;  // the analyser follows the song's source

  // The song list shows one entry per song, and a press on an entry plays it.
  Json entries = field("_songsList")["value"];
  // This has to stop the test on failure, since the first entry is read next.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(app.request({{"cmd", "press"}, {"path", entries[0]}})["result"], true);
  ASSERT_TRUE(stepUntil([&] { return clipName() == "first.mp3"; }));
  EXPECT_EQ(field("_currentIndex")["value"], 0);
}

// A script sorts the list as the window does: by length (the tags read first), either way
// round; a wrong order is refused with the ones it takes.
TEST_F(HeadlessControlTest, SortSongsOrdersTheListAndSavesIt) {
  // The songs are added in an order that matches neither sort expected below, so a sort that did
  // nothing would be caught.
  const std::string longest = tone("b.mp3", 440.0, 3.0);
  const std::string shortest = tone("a10.mp3", 440.0, 1.0);
  const std::string middle = tone("a9.mp3", 440.0, 2.0);
  for (const std::string& path : {longest, shortest, middle})
    EXPECT_EQ(call("AddSong", {path})["ok"], true);
  EXPECT_EQ(call("SortSongs", {"length"})["ok"], true);
  EXPECT_EQ(field("_currentPlayList")["value"]["songs"], Json::array({shortest, middle, longest}));
  // The minus sign reverses the order. Numbers inside names compare as numbers: a9 comes before
  // a10, so the reverse is b, a10, a9. A plain character comparison would put a10 before a9 and
  // give b, a9, a10.
  EXPECT_EQ(call("SortSongs", {"-name"})["ok"], true);
  EXPECT_EQ(field("_currentPlayList")["value"]["songs"], Json::array({longest, shortest, middle}));
  const Json refused = call("SortSongs", {"colour"});
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused.dump().find("name, title, artist, album or length"), std::string::npos)
      << refused;
}

// AddSong names one file by itself: one that cannot be a song is refused at once, in words that
// say why, rather than failing when it is played; a relative name is the caller's, resolved
// against the app's working folder. A pipe among them must not hold up the quit.
TEST_F(HeadlessControlTest, AddSongResolvesRelativeNamesAndRefusesWhatCannotBeASong) {
  const std::string song = tone("tone.mp3", 440.0, 1.0);
  const std::string pipe = dir.file("stream.mp3");
  // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
  // does here. An app that tried to read it as a song would hang.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string empty = dir.file("empty.mp3");
  // The unnamed stream is closed at the end of the statement, which leaves a file of zero bytes.
  std::ofstream{empty};
  struct Case {
    std::string path;
    std::string said;
  };
  // Each case fails for a different reason and must say which. The last name is 304 characters,
  // over the usual limit of 255 bytes for one file name, so opening it fails with an error other
  // than "does not exist". Only the end of that message is compared.
  const std::vector<Case> refused = {
      {pipe, "Not added: " + pipe + " is not a file (a pipe, device or socket)"},
      {empty, "Not added: " + empty + " is empty"},
      {dir.file("gone.mp3"), "Not added: " + dir.file("gone.mp3") + " does not exist"},
      {dir.path(), "Not added: " + dir.path() + " is a folder, not a song"},
      {dir.file(std::string(300, 'x') + ".mp3"), "cannot be opened: file name too long"},
  };
  for (const Case& c : refused) {
    const Json answer = call("AddSong", {c.path});
    EXPECT_EQ(answer["ok"], false) << c.path;
    EXPECT_NE(answer.value("error", "").find(c.said), std::string::npos) << answer;
  }
  // The name is made relative to the test's own working folder, so this relies on the app running
  // in the same one.
  const std::string relative =
      std::filesystem::relative(song, std::filesystem::current_path()).string();
  ASSERT_NE(relative.front(), '/');
  EXPECT_EQ(call("AddSong", {relative})["ok"], true);
  // The stored path is the absolute one. As the list holds nothing else, this also shows that none
  // of the refused files got in.
  EXPECT_EQ(field("_currentPlayList")["value"]["songs"], Json::array({song}));
  EXPECT_EQ(app.request({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(app.wait(), 0);
}

// The run holds its data folder: a second run that would save playlists there is refused (the
// last to save would drop the other's songs), a render, which saves none, is not.
TEST_F(HeadlessControlTest, ASecondRunOnTheDataFolderIsRefusedAndARenderIsNot) {
  // The fixture's app is the first run. It stays alive through the whole test, so it holds the
  // folder while the other two start.
  const std::string song = tone("tone.mp3", 440.0, 1.0);
  ASSERT_EQ(call("AddSong", {song})["ok"], true);
  // The refusal has to come at startup, as runApp returns only when the process has ended. It
  // exits with 1, as the command line itself is valid; usage errors exit with 2.
  const auto second =
      test::runApp({"--headless", "--control", "-", "--data-dir", dir.file("data")}, dir.path());
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(
      second.err.find("the data folder " + dir.file("data") + " is in use by another Orbitone"),
      std::string::npos)
      << second.err;
  const auto render = test::runApp(
      {"render", song, "-o", dir.file("out.m4a"), "--audio-only", "--data-dir", dir.file("data")},
      dir.path());
  EXPECT_EQ(render.exitCode, 0) << render.err;
  // The first run still answers and its list is unchanged after both of the others.
  EXPECT_EQ(field("_currentPlayList")["value"]["songs"], Json::array({song}));
}

TEST_F(HeadlessControlTest, ButtonsAndSlidersOfTheScreenAreBoundToThePlayer) {
  EXPECT_EQ(objectOf("repeatAll")["active"], true);
  EXPECT_EQ(objectOf("repeatOne")["active"], false);
  // The press goes through the widget's path, not an operation of Script, so it tests the button's
  // binding. It turns _repeatMode to true, and the repeatOne object becomes active.
  EXPECT_EQ(app.request({{"cmd", "press"}, {"path", "/Canvas/Player/Repeat"}})["result"], true);
  EXPECT_EQ(field("_repeatMode")["value"], true);
  EXPECT_EQ(objectOf("repeatOne")["active"], true);

  std::string song = tone("long.mp3", 660.0, 4.0);
  // The answers of these two calls are not checked one by one: if either failed, the clip would
  // not arrive and the wait below would end the test.
  call("AddSong", {song});
  call("PlaySong", {{{"song", 0}}});
  ASSERT_TRUE(stepUntil([&] { return clipName() == "long.mp3"; }));
  // The slider's value is in seconds of the song. 3.0 leaves a second of the 4 s tone, so the
  // frame stepped next can't run past its end.
  EXPECT_EQ(
      app.request({{"cmd", "slide"}, {"path", "/Canvas/Player/Progress"}, {"value", 3.0}})["ok"],
      true);
  step(1);
  // The tolerance covers the frame just played, about 0.017 s, with room for the position not
  // landing exactly on the value asked for.
  EXPECT_NEAR(field("time", "AudioSource:Speaker")["value"].get<double>(), 3.0, 0.1);
  // The song is playing, so a press on Play pauses it.
  EXPECT_EQ(app.request({{"cmd", "press"}, {"path", "/Canvas/Player/Play"}})["result"], true);
  EXPECT_EQ(field("_pause")["value"], true);

  Json tree = app.request({{"cmd", "tree"}, {"path", "/Canvas/Player"}});
  ASSERT_EQ(tree["ok"], true);
  EXPECT_EQ(tree["tree"]["path"], "/Canvas/Player");
}

TEST_F(HeadlessControlTest, SnapshotAndCaptureWriteTheirFiles) {
  std::string song = tone("tone.mp3", 1000.0, 2.0);
  call("AddSong", {song});
  call("PlaySong", {{{"song", 0}}});
  ASSERT_TRUE(stepUntil([&] { return clipName() == "tone.mp3"; }));
  Json started = app.request({{"cmd", "capture"}, {"path", dir.file("heard.wav")}});
  ASSERT_EQ(started["ok"], true) << started;
  step(60);
  // The capture is stopped before the size is read, so that the file is finished. The 5 % allowed
  // below is 9600 bytes, or 0.05 s of sound: three frames.
  Json stopped = app.request({{"cmd", "capture"}, {"stop", true}});
  ASSERT_EQ(stopped["ok"], true) << stopped;
  // One second of 16-bit stereo at the mixer's rate, after the 44-byte header.
  EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(dir.file("heard.wav"))),
              44.0 + 48000.0 * 4.0, 48000.0 * 4.0 * 0.05);

  Json shot = app.request({{"cmd", "snapshot"},
                           {"path", dir.file("shot.png")},
                           {"camera", "MainCamera"},
                           {"width", 160},
                           {"height", 120}});
  ASSERT_EQ(shot["ok"], true) << shot;
  // The bound only tells a real image from an empty or barely started file; the picture itself is
  // not compared.
  EXPECT_GT(std::filesystem::file_size(dir.file("shot.png")), 100u);
}

TEST_F(HeadlessControlTest, BadRequestsAnswerErrorsAndTheAppGoesOn) {
  struct Case {
    std::string line, error;
  };
  // The cases go from text that is no JSON, through valid JSON of the wrong kind, to unknown
  // names, bad arguments and operations that can't be done. The last two press on limits: 80000
  // nested brackets against a depth of 64, and a line of 17 MB against 16. Only a part of each
  // message is compared.
  const std::vector<Case> cases = {
      {"{not json", "malformed request"},
      {"42", "a request must be a JSON object"},
      {R"({"cmd":"fly"})", "unknown command: fly"},
      {R"({"cmd":"call","target":"Nobody","op":"Next","args":[]})", "unknown target: Nobody"},
      {R"({"cmd":"call","target":"Script","op":"Fly","args":[]})", "unknown operation: Script.Fly"},
      {R"({"cmd":"get","target":"Script","field":"_missing"})", "unknown field: Script._missing"},
      {R"({"cmd":"call","target":"Script","op":"AddSong","args":["a","b"]})",
       "Script.AddSong takes 1 argument, got 2"},
      {R"({"cmd":"call","target":"Script","op":"AddSong","args":[false]})",
       "must be a string, got a bool"},
      {R"({"cmd":"call","target":"Script","op":"PlaySong","args":[{"song":7}]})", "no song 7"},
      {R"({"cmd":"snapshot","path":"x.png","camera":"Nowhere","width":64,"height":64})",
       "no camera"},
      {R"({"cmd":"capture","stop":true})", "no capture is running"},
      {"\xff\xfe binary \x01", "malformed request"},
      {R"({"cmd":"list","id":)" + std::string(80000, '[') + std::string(80000, ']') + "}",
       "nested deeper than 64"},
      {std::string(17u << 20, 'x'), "request line is longer than 16 MB"},
  };
  int id = 0;
  // One process takes all the cases in turn, so each answer also shows that the request before it
  // did no lasting harm.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    // Lines shaped like an object get an id put in before the closing brace: {"cmd":"fly"} is sent
    // as {"cmd":"fly","id":1} if it is the first such line. The others are sent untouched, since
    // an insertion would change what they test.
    if (line.front() == '{' && line.back() == '}')
      line.insert(line.size() - 1, ",\"id\":" + std::to_string(++id));
    app.send(line);
    auto answer = app.readLine();
    // The answer is dereferenced below, so its absence has to end the test here.
    ASSERT_TRUE(answer);
    Json a = Json::parse(*answer);
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << *answer;
  }
  app.send("   ");  // blank lines are no requests and get no answer
  // Had the blank line been answered, that answer would be read here in place of this one and the
  // check would fail. The -1 also shows that the refused PlaySong did not change the current song.
  EXPECT_EQ(field("_currentIndex")["value"], -1);
}

TEST_F(HeadlessControlTest, WriteFailuresAreAnsweredByTheRequestThatCausedThem) {
  // A folder in place of the output file makes the opening itself fail, so the error comes in the
  // answer to the capture request.
  std::filesystem::create_directories(dir.file("folder.wav"));
  Json onFolder = app.request({{"cmd", "capture"}, {"path", dir.file("folder.wav")}});
  EXPECT_EQ(onFolder["ok"], false) << onFolder;
  EXPECT_NE(onFolder.value("error", "").find("capture failed"), std::string::npos) << onFolder;

  // /dev/full takes the file's opening and refuses its writes, as a full disk does.
  Json full = app.request({{"cmd", "capture"}, {"path", "/dev/full"}});
  ASSERT_EQ(full["ok"], true) << full;
  // Three seconds of sound are produced so that writes are really attempted. The step itself
  // succeeds, and the capture's failure is reported beside it in captureError.
  Json stepped = step(30, 0.1);
  EXPECT_EQ(stepped["ok"], true);
  EXPECT_NE(stepped.value("captureError", "").find("capture failed"), std::string::npos) << stepped;
  // No stop is sent first: the failed capture has to have ended by itself, or this one could not
  // start.
  Json next = app.request({{"cmd", "capture"}, {"path", dir.file("after.wav")}});
  EXPECT_EQ(next["ok"], true) << "a failed capture is over: " << next;
  step(6, 0.1);
  EXPECT_EQ(app.request({{"cmd", "capture"}, {"stop", true}})["ok"], true);

  Json shot = app.request({{"cmd", "snapshot"}, {"path", "/dev/full"}});
  EXPECT_EQ(shot["ok"], false) << shot;
  EXPECT_NE(shot.value("error", "").find("No space left"), std::string::npos) << shot;
  // Removing a half-written output after a failure would delete the device itself if the test runs
  // with enough rights.
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST_F(HeadlessControlTest, EveryOperationAndFieldOfTheComponentsIsReachable) {
  Json targets = app.request({{"cmd", "list"}})["targets"];
  // A target may be listed as its bare name or as the name, a colon and more; the first match is
  // returned. The colon matters: a plain prefix test for "AudioPeer" could pick "AudioPeerTan". No
  // match gives a JSON null, which the caller tests for.
  auto find = [&](const std::string& name) -> Json {
    for (const auto& t : targets)
      if (t["name"] == name || t["name"].get<std::string>().starts_with(name + ":")) return t;
    return nullptr;
  };
  struct Expect {
    std::string target;
    std::vector<std::string> operations, fields;
  };
  // These are samples of the names scripts may use, not complete lists. An empty list of
  // operations means that none is checked for that target, not that it has none.
  const std::vector<Expect> expected = {
      {"Script",
       {"GetCurrentProgress", "OpenAnotherExplorer", "AddPlayListButton", "m_Title"},
       {"currentSongs", "audioPlayer", "ProgressSlider", "camrecorder", "tabnew", "PlaySprite"}},
      {"AudioPeer",
       {},
       {"_freqBand", "_bandBuffer", "_freqBandHighest", "_AmplitudeHighest", "channel"}},
      {"AudioPeerTan", {"AudioProfile"}, {"_freqBand", "_audioProfile"}},
      {"KochLine",
       {"BezierCurve", "lerpPoints"},
       {"axis", "initiator", "_initiatorSize", "_keys", "_startGen", "_bezierVertexCount",
        "_position", "_targetPosition", "_bezierPosition", "_generationCount", "_lerpPosition",
        "_audioBand", "_material"}},
      {"Sorround", {"SpeedCase"}, {"SpeedText", "Turret", "height", "time"}},
      {"EnableOrD", {"Enable3d", "Disable3d"}, {"slider", "enable3d", "disable3d"}},
      {"ManualHandler", {"Tomanual", "ToAuto"}, {"drag", "speedChange", "listner"}},
      {"VideoPanelController", {"ShowRecPanel"}, {"videoRecWindow", "recCanva"}},
      {"ReverbController", {"cave"}, {"filter", "preset"}},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.target);
    Json t = find(e.target);
    ASSERT_FALSE(t.is_null());
    for (const auto& op : e.operations) {
      bool found = false;
      // Operations are listed as objects with a name, fields as plain strings, hence the two ways
      // of searching.
      for (const auto& o : t["operations"]) found |= o["name"] == op;
      EXPECT_TRUE(found) << op;
    }
    for (const auto& f : e.fields) {
      EXPECT_NE(std::find(t["fields"].begin(), t["fields"].end(), f), t["fields"].end()) << f;
      // The get uses the name as listed, since the short one in the table may lack the part after
      // the colon. Being listed is not enough: every field named must also be readable.
      Json got = app.request({{"cmd", "get"}, {"target", t["name"]}, {"field", f}});
      EXPECT_EQ(got["ok"], true) << f << ": " << got;
    }
  }
  // References read as the path of their object, which reads as the widget.
  for (const auto& [target, name] :
       {std::pair{"Script", "ProgressSlider"}, std::pair{"EnableOrD", "slider"}}) {
    Json path = field(name, target)["value"];
    ASSERT_TRUE(path.is_string()) << name << ": " << path;
    Json object = app.request({{"cmd", "get"}, {"path", path}})["value"];
    EXPECT_EQ(object["components"][0]["type"], "Slider") << name << ": " << object;
  }
  EXPECT_TRUE(field("Turret", "Sorround")["value"].is_string());
  // Private analyser state reads as it is: eight bands.
  EXPECT_EQ(field("_freqBandHighest", "AudioPeer")["value"].size(), 8u);
  // This tries an operation with structured arguments: a list of three points, each an array of
  // three numbers, and a count. Only its acceptance is checked, not the curve.
  EXPECT_EQ(
      app.request({{"cmd", "call"},
                   {"target", find("KochLine")["name"]},
                   {"op", "BezierCurve"},
                   {"args", Json::array({Json::parse("[[0,0,0],[1,0,0],[2,0,0]]"), 4})}})["ok"],
      true);
}

TEST_F(HeadlessControlTest, QuitAnswersAndEndsTheRun) {
  // The whole answer is compared, so the id must come back as the string it was sent as, with no
  // other keys.
  EXPECT_EQ(app.request({{"cmd", "quit"}, {"id", "bye"}}),
            Json::parse(R"({"ok":true,"id":"bye"})"));
  // readLine also gives nullopt after a minute of silence, so the exit code below is what proves
  // that the run ended.
  EXPECT_EQ(app.readLine(), std::nullopt);
  EXPECT_EQ(app.wait(), 0);
  // The test never makes this folder and adds no songs, so the app created it by itself.
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("data")));
}

TEST_F(HeadlessControlTest, TheBackKeyEndsTheRunAfterItsFrame) {
  EXPECT_EQ(app.request({{"cmd", "key"}, {"key", "Escape"}})["ok"], true);
  Json stepped = app.request({{"cmd", "step"}, {"frames", 50}});
  // The key takes effect in the next step: of the 50 frames asked for one is run, and the answer
  // still arrives before the process exits.
  EXPECT_EQ(stepped["frames"], 1);
  EXPECT_EQ(stepped["quit"], true);
  EXPECT_EQ(app.readLine(), std::nullopt);
  EXPECT_EQ(app.wait(), 0);
}

TEST_F(HeadlessControlTest, EndOfInputEndsTheRun) {
  // Next is called on an empty playlist and must still be accepted. The run then ends without a
  // quit request, and closing its input counts as a normal end with exit code 0.
  EXPECT_EQ(call("Next")["ok"], true);
  app.closeInput();
  EXPECT_EQ(app.readLine(), std::nullopt);
  EXPECT_EQ(app.wait(), 0);
}

TEST(AppCommandLineTest, UsageErrorsExitTwoAndPlainRunsExitZero) {
  test::TempDir dir{"cli"};
  // A plain run opens the window; with no display it renders the demo (see WindowAppTest).
  unsetenv("DISPLAY");
  // Child processes inherit these variables, so clearing them here reaches the runs below. They
  // stay cleared for later tests in the same process.
  unsetenv("WAYLAND_DISPLAY");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string stderrHas, stdoutHas;
  };
  // Exit code 2 is for a command line that is wrong in itself, 1 for a valid one that can't be
  // carried out, such as a control file that is missing. The suggested render command must be fit
  // to paste into a shell: the quote in it's.flac is written '\'', which closes the quoted text,
  // adds an escaped quote and opens it again.
  const std::vector<Case> cases = {
      {{"--version"}, 0, "", "orbitone 0.1.0"},
      {{"--help"}, 0, "", "usage: orbitone"},
      {{"--bogus"}, 2, "unknown option: --bogus", ""},
      {{"--headless"}, 2, "--headless needs --control", ""},
      {{"--control", "-"}, 2, "--control needs --headless", ""},
      {{"--headless", "--control"}, 2, "--control needs a value", ""},
      {{"--headless", "--control", "-", "--data-dir"}, 2, "--data-dir needs a value", ""},
      {{"--headless", "--control", dir.file("missing.jsonl")}, 1, "cannot read", ""},
      {{"--quit-after-frames", "0"}, 2, "needs a positive whole number", ""},
      {{"--quit-after-frames", "12x"}, 2, "needs a positive whole number", ""},
      {{"--add"}, 2, "--add needs a value", ""},
      {{"--headless", "--control", "-", "--add", "a.mp3"}, 2, "are for the window", ""},
      {{"--headless", "--control-socket", dir.file("s"), "a.mp3"}, 2, "are for the window", ""},
      {{"--headless", "--control-socket"}, 2, "--control-socket needs a value", ""},
      {{"--headless", "--control", "-", "--control-socket", dir.file("s")}, 2, "choose one", ""},
      // Songs with no display to play them: nothing is done behind the user's back, and the
      // render that would make a video of them is spelled out.
      {{"--data-dir", dir.file("d"), dir.file("it's.flac")},
       1,
       "orbitone render '" + dir.file("it'\\''s.flac") + "' -o orbitone-render.mp4",
       ""},
  };
  // Longer than the system's path limit: said plainly, not a crash.
  const std::string tooLong = dir.file(std::string(5000, 'd'));
  // Linux limits a path to 4096 bytes, and the name alone has 5000. The app counts this as a usage
  // error and exits with 2.
  auto longDir = test::runApp({"--headless", "--control", "-", "--data-dir", tooLong}, dir.path());
  EXPECT_EQ(longDir.exitCode, 2);
  EXPECT_NE(longDir.err.find("longer than the system's path limit"), std::string::npos)
      << longDir.err;
  for (const auto& c : cases) {
    // The arguments are joined so that a failure names the command line it came from.
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    auto result = test::runApp(c.args, dir.path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.stderrHas), std::string::npos) << result.err;
    EXPECT_NE(result.out.find(c.stdoutHas), std::string::npos) << result.out;
    // For usage errors the help goes to stderr and stdout stays empty, so a script reading the
    // output never takes the help for a result. With --help the same text is what was asked for
    // and goes to stdout.
    if (c.exitCode == 2) {
      EXPECT_NE(result.err.find("usage: orbitone"), std::string::npos);
      EXPECT_TRUE(result.out.empty());
    }
  }
}

}  // namespace
}  // namespace orbitone
