// `orbitone --remote COMMAND` against a running headless player on its control socket: the
// script commands add, play, seek, volume, pause, next, previous, status and record.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "app/ChildApp.h"
#include "desktop/ScriptCommands.h"
#include "support/AudioFixtures.h"
#include "support/SocketClient.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

class RemoteCommandTest : public ::testing::Test {
 protected:
  test::TempDir dir{"remote"};
  test::ShortTempDir sockets;
  std::string socket = sockets.path() + "/orbitone.sock";
  test::ChildApp player{{"--headless", "--control-socket", socket, "--data-dir", dir.file("data")},
                        dir.file("player-stderr.txt")};

  void SetUp() override {
    test::SocketClient ready(socket, 20000);
    ASSERT_TRUE(ready.connected()) << "the player did not listen on " << socket;
  }
  void TearDown() override {
    request(R"({"cmd":"quit"})");
    EXPECT_EQ(player.wait(), 0);
  }

  // One request on a connection of its own: the socket serves one client at a time, and the
  // --remote runs need their turn.
  Json request(const std::string& line) {
    test::SocketClient client(socket, 5000);
    EXPECT_TRUE(client.send(line + "\n"));
    const std::string answer = client.receiveLine(20000);
    return answer.empty() ? Json() : Json::parse(answer);
  }
  test::RunResult remote(std::vector<std::string> words) {
    words.insert(words.begin(), {"--control-socket", socket, "--remote"});
    return test::runApp(words, dir.path());
  }
  Json status() {
    const auto run = remote({"status"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out.empty() ? Json() : Json::parse(run.out);
  }
  // Loading decodes in wall time while the clock moves only with step.
  bool stepUntil(const std::function<bool(const Json&)>& done) {
    for (int i = 0; i < 200; ++i) {
      if (done(status())) return true;
      request(R"({"cmd":"step","frames":3})");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string tone(const std::string& name, double hz) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(test::writeToneMp3(path, hz, 4.0));
    return path;
  }
};

TEST_F(RemoteCommandTest, AScriptDrivesTheRunningPlayer) {
  const std::string first = tone("first.mp3", 440.0);
  const std::string second = tone("second.mp3", 660.0);

  // A missing file is an error and, with it, nothing of the request is added.
  const auto missing = remote({"add", first, dir.file("missing.mp3")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no such file: " + dir.file("missing.mp3")), std::string::npos)
      << missing.err;
  EXPECT_EQ(status()["songs"], 0);

  const auto added = remote({"add", first, second});
  ASSERT_EQ(added.exitCode, 0) << added.err;
  EXPECT_EQ(Json::parse(added.out)["added"], 2);

  ASSERT_EQ(remote({"play"}).exitCode, 0);
  ASSERT_TRUE(stepUntil([](const Json& s) { return s["playing"] == true; }));
  Json now = status();
  EXPECT_EQ(now["title"], "first.mp3");
  EXPECT_EQ(now["file"], first);
  EXPECT_NEAR(now["length"].get<double>(), 4.0, 0.1);

  EXPECT_EQ(remote({"seek", "2.5"}).exitCode, 0);
  EXPECT_EQ(remote({"volume", "0.25"}).exitCode, 0);
  now = status();
  EXPECT_NEAR(now["position"].get<double>(), 2.5, 0.05);
  EXPECT_NEAR(now["volume"].get<double>(), 0.25, 1e-3);

  EXPECT_EQ(remote({"pause"}).exitCode, 0);
  EXPECT_EQ(status()["playing"], false);
  EXPECT_EQ(remote({"next"}).exitCode, 0);
  ASSERT_TRUE(stepUntil([](const Json& s) { return s["title"] == "second.mp3"; }));
  EXPECT_EQ(remote({"previous"}).exitCode, 0);
  ASSERT_TRUE(stepUntil([](const Json& s) { return s["title"] == "first.mp3"; }));

  // One recording at a time, stopped by name-free "stop".
  EXPECT_EQ(remote({"record", "video"}).exitCode, 0);
  EXPECT_EQ(status()["recording"], "video");
  const auto both = remote({"record", "sound"});
  EXPECT_EQ(both.exitCode, 1);
  EXPECT_NE(both.err.find("record stop first"), std::string::npos) << both.err;
  EXPECT_EQ(remote({"record", "stop"}).exitCode, 0);
  EXPECT_EQ(status()["recording"], nullptr);
  EXPECT_EQ(remote({"record", "stop"}).exitCode, 1);

  // Out of range values are refused by the player, wrong words by the command line.
  const auto loud = remote({"volume", "1.5"});
  EXPECT_EQ(loud.exitCode, 1);
  EXPECT_NE(loud.err.find("from 0 to 1"), std::string::npos) << loud.err;
  for (const auto& words : std::vector<std::vector<std::string>>{
           {"seek"}, {"seek", "soon"}, {"record", "video", "now"}, {"add"}, {"rewind"}}) {
    EXPECT_EQ(remote(words).exitCode, 2) << words.front();
  }
}

TEST(RemoteCommandLine, NobodyListeningIsSaidPlainly) {
  test::TempDir dir{"remote-none"};
  const auto run =
      test::runApp({"--control-socket", dir.file("nobody.sock"), "--remote", "status"}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no player is listening on"), std::string::npos) << run.err;
  const auto mixed = test::runApp({"--headless", "--remote", "play"}, dir.path());
  EXPECT_EQ(mixed.exitCode, 2);
}

TEST(ScriptCommandRequest, WordsBecomeTheRequestTheSocketTakes) {
  EXPECT_EQ(scriptCommandRequest({"seek", "12.5"}), (Json{{"cmd", "seek"}, {"seconds", 12.5}}));
  EXPECT_EQ(scriptCommandRequest({"volume", "0"}), (Json{{"cmd", "volume"}, {"value", 0.0}}));
  EXPECT_EQ(scriptCommandRequest({"record", "sound"}),
            (Json{{"cmd", "record"}, {"what", "sound"}}));
  // The player runs in another folder: relative paths are made absolute here.
  const Json add = scriptCommandRequest({"add", "a.mp3", "/music/b.flac"});
  ASSERT_EQ(add["paths"].size(), 2u);
  EXPECT_EQ(add["paths"][0].get<std::string>().front(), '/');
  EXPECT_EQ(add["paths"][1], "/music/b.flac");
}

}  // namespace
}  // namespace orbitone
