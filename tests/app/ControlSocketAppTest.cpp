// A headless run driven through its control socket by scripts that come and go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/ChildApp.h"
#include "support/SocketClient.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using test::SocketClient;

Json answer(SocketClient& client, const std::string& request) {
  EXPECT_TRUE(client.send(request + "\n"));
  const std::string line = client.receiveLine(20000);
  EXPECT_FALSE(line.empty()) << "no answer to " << request;
  return line.empty() ? Json() : Json::parse(line);
}

TEST(ControlSocketApp, ScriptsDriveAHeadlessRunInTurnWithoutDisturbingIt) {
  test::TempDir dir{"socket"};
  test::ShortTempDir sockets;
  const std::string path = sockets.path() + "/orbitone.sock";
  test::ChildApp app({"--headless", "--control-socket", path, "--data-dir", dir.file("data")},
                     dir.file("stderr.txt"));

  SocketClient first(path, 20000);
  ASSERT_TRUE(first.connected());
  struct stat info {};
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u) << "others may not connect";

  // A second script waits its turn while the first is served.
  SocketClient second(path);
  Json volume = answer(first, R"({"cmd":"get","target":"Script","field":"_currentIndex","id":1})");
  EXPECT_EQ(volume["ok"], true) << volume.dump();
  EXPECT_EQ(volume["id"], 1);
  EXPECT_EQ(answer(first, R"({"cmd":"step","frames":3})")["ok"], true);
  // The first hangs up in the middle of a request: that request is dropped, nothing else.
  first.send(R"({"cmd":"quit")");
  first.hangUp();

  Json listed = answer(second, R"({"cmd":"list"})");
  EXPECT_EQ(listed["ok"], true);
  EXPECT_EQ(answer(second, R"({"cmd":"quit"})")["ok"], true);
  EXPECT_EQ(app.wait(), 0);
}

TEST(ControlSocketApp, AClientThatAsksForALongStepAndLeavesHoldsUpNobody) {
  test::TempDir dir{"socket-long"};
  test::ShortTempDir sockets;
  const std::string path = sockets.path() + "/orbitone.sock";
  test::ChildApp app({"--headless", "--control-socket", path, "--data-dir", dir.file("data")},
                     dir.file("stderr.txt"));
  SocketClient idle(path, 20000);  // connected, never sends
  ASSERT_TRUE(idle.connected());
  SocketClient other(path);
  const long long before = answer(other, R"({"cmd":"step","frames":0})").value("frame", -1LL);

  SocketClient stepper(path);
  ASSERT_TRUE(stepper.send(R"({"cmd":"step","frames":1000000})"
                           "\n"));
  // Served beside the step: a "list" is answered well before a million frames could run.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(answer(other, R"({"cmd":"list"})")["ok"], true);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  stepper.hangUp();
  // Once its client has gone the step stops: the frame count settles far short of a million.
  long long frame = 0, settled = -1;
  for (int i = 0; i < 50 && frame != settled; ++i) {
    settled = frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    frame = answer(other, R"({"cmd":"step","frames":0})").value("frame", -1LL);
  }
  EXPECT_EQ(frame, settled) << "frames still running for a client that left";
  EXPECT_LT(frame - before, 900000);
  EXPECT_EQ(answer(other, R"({"cmd":"quit"})")["ok"], true);
  EXPECT_EQ(app.wait(), 0);
}

TEST(ControlSocketApp, AnUnusableSocketPathEndsTheRunWithAReason) {
  test::TempDir dir{"socket-bad"};
  std::filesystem::create_directories(dir.file("taken"));
  const auto result = test::runApp(
      {"--headless", "--control-socket", dir.file("taken"), "--data-dir", dir.file("data")},
      dir.path());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("is not a socket"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace orbitone
