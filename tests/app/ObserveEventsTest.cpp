// Change events and the app's events over a real control socket: a client that observes gets
// them on its own connection as frames run, while another client drives the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/ChildApp.h"
#include "support/AudioFixtures.h"
#include "support/SocketClient.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using test::SocketClient;

// Each test starts a headless player of its own and talks to it in JSON lines over two socket
// connections: the watcher asks for what it wants to hear, while the driver adds songs, plays and
// steps frames. ask pairs a request with its answer, events drains what the player sent unasked,
// and stepFrames moves the player on. Event lines read while ask waits are dropped, so a test must
// drain them before it asks on that connection again. Member order matters: the player is built
// from the folders and the socket path above it, and is destroyed before them.
class ObserveEventsTest : public ::testing::Test {
 protected:
  test::TempDir dir{"observe"};
  test::ShortTempDir sockets;
  std::string socket = sockets.path() + "/orbitone.sock";
  test::ChildApp player{{"--headless", "--control-socket", socket, "--data-dir", dir.file("data")},
                        dir.file("player-stderr.txt")};

  static Json ask(SocketClient& client, const Json& request) {
    EXPECT_TRUE(client.send(request.dump() + "\n"));
    // Events may come first: the answer is the line with "ok".
    for (;;) {
      const std::string line = client.receiveLine(20000);
      // An empty line means that no answer came. The null value returned equals neither true nor
      // false, so a caller's check of "ok" fails either way.
      if (line.empty()) return Json();
      Json parsed = Json::parse(line);
      if (parsed.contains("ok")) return parsed;
    }
  }
  // Every event line that has arrived so far.
  static std::vector<Json> events(SocketClient& client) {
    std::vector<Json> out;
    // The first short wait that brings no line ends the drain; an event that comes later is left
    // for the next call.
    for (std::string line; !(line = client.receiveLine(50)).empty();)
      out.push_back(Json::parse(line));
    return out;
  }
  void stepFrames(SocketClient& driver, int frames) {
    ask(driver, {{"cmd", "step"}, {"frames", frames}});
    // Frames advance only by request, but loading needs real time, so each step also gives it a
    // few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

TEST_F(ObserveEventsTest, AnObserverHearsChangesAndSongsOnItsOwnConnection) {
  const std::string first = dir.file("first.mp3");
  const std::string second = dir.file("second.mp3");
  ASSERT_TRUE(test::writeToneMp3(first, 440.0, 0.6));
  ASSERT_TRUE(test::writeToneMp3(second, 660.0, 0.6));

  SocketClient watcher(socket, 20000);
  SocketClient driver(socket, 20000);
  ASSERT_TRUE(watcher.connected() && driver.connected());

  const Json observed = ask(
      watcher, {{"cmd", "observe"}, {"target", "Script"}, {"field", "_currentIndex"}, {"id", 7}});
  EXPECT_EQ(observed["ok"], true) << observed.dump();
  EXPECT_EQ(observed["id"], 7);
  // The value before any song is -1. It comes with this answer and not as a change, so the indices
  // compared below begin at 0.
  EXPECT_EQ(observed["value"], -1);
  for (const char* event : {"song started", "song ended"})
    EXPECT_EQ(ask(watcher, {{"cmd", "observe"}, {"event", event}})["ok"], true);
  // What cannot be observed is refused at once.
  EXPECT_EQ(ask(watcher, {{"cmd", "observe"}, {"target", "Script"}, {"field", "nope"}})["ok"],
            false);
  EXPECT_EQ(ask(watcher, {{"cmd", "observe"}, {"event", "tea time"}})["ok"], false);

  ASSERT_EQ(ask(driver, {{"cmd", "add"}, {"paths", {first, second}}})["ok"], true);
  ASSERT_EQ(ask(driver, {{"cmd", "play"}})["ok"], true);
  // Through the first song into the second: loading runs in wall time, frames only by step.
  std::vector<Json> got;
  for (int i = 0; i < 400; ++i) {
    stepFrames(driver, 3);
    for (Json& e : events(watcher)) got.push_back(std::move(e));
    const bool secondStarted = std::any_of(got.begin(), got.end(), [](const Json& e) {
      return e.value("event", "") == "song started" && e.value("title", "") == "second.mp3";
    });
    // Leaving as soon as the second song starts keeps its own end out of the list compared below.
    if (secondStarted) break;
  }
  std::vector<std::string> songs;
  std::vector<int> indices;
  for (const Json& e : got) {
    const std::string name = e.value("event", "");
    if (name == "change") {
      EXPECT_EQ(e["target"], "Script");
      EXPECT_EQ(e["field"], "_currentIndex");
      EXPECT_EQ(e["id"], 7);
      indices.push_back(e["value"].get<int>());
      continue;
    }
    songs.push_back(name + " " + e.value("title", ""));
    EXPECT_EQ(e["file"], e["title"] == "first.mp3" ? first : second);
  }
  EXPECT_EQ(indices, (std::vector<int>{0, 1}));
  EXPECT_EQ(songs, (std::vector<std::string>{"song started first.mp3", "song ended first.mp3",
                                             "song started second.mp3"}));
  // The driver observed nothing and got nothing but its answers.
  EXPECT_TRUE(events(driver).empty());

  // Unobserved by its id: the index moves on, and nothing more comes about it.
  EXPECT_EQ(ask(watcher, {{"cmd", "unobserve"}, {"id", 7}})["removed"], 1);
  ASSERT_EQ(ask(driver, {{"cmd", "next"}})["ok"], true);
  for (int i = 0; i < 20; ++i) stepFrames(driver, 3);
  for (const Json& e : events(watcher)) EXPECT_NE(e.value("event", ""), "change") << e.dump();
  EXPECT_EQ(ask(driver, {{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(player.wait(), 0);
}

TEST_F(ObserveEventsTest, AFinishedRecordingIsAnnouncedWithItsFile) {
  const std::string song = dir.file("song.mp3");
  ASSERT_TRUE(test::writeToneMp3(song, 440.0, 3.0));
  SocketClient watcher(socket, 20000);
  SocketClient driver(socket, 20000);
  EXPECT_EQ(ask(watcher, {{"cmd", "observe"}, {"event", "recording finished"}})["ok"], true);
  ASSERT_EQ(ask(driver, {{"cmd", "add"}, {"paths", {song}}})["ok"], true);
  ASSERT_EQ(ask(driver, {{"cmd", "play"}})["ok"], true);
  // Recording waits until status reports playing: at most 200 polls, with two frames stepped
  // between them.
  for (int i = 0; i < 200 && ask(driver, {{"cmd", "status"}})["playing"] != true; ++i)
    stepFrames(driver, 2);
  ASSERT_EQ(ask(driver, {{"cmd", "record"}, {"what", "sound"}})["ok"], true);
  stepFrames(driver, 30);
  ASSERT_EQ(ask(driver, {{"cmd", "record"}, {"what", "stop"}})["ok"], true);
  Json finished;
  // The answer to "stop" is not taken as the end of the recording. The event may come some frames
  // later, so up to 400 single frames are tried until one brings it.
  for (int i = 0; i < 400 && finished.is_null(); ++i) {
    stepFrames(driver, 1);
    for (Json& e : events(watcher))
      if (e.value("event", "") == "recording finished") finished = std::move(e);
  }
  ASSERT_FALSE(finished.is_null()) << "no recording finished event";
  EXPECT_EQ(finished["kind"], "sound");
  EXPECT_EQ(finished["player"], "main");
  const std::string file = finished["file"];
  EXPECT_EQ(file.substr(file.size() - 4), ".m4a");
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(ask(driver, {{"cmd", "quit"}})["ok"], true);
}

}  // namespace
}  // namespace orbitone
