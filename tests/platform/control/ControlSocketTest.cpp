/*
 * Tests a local Unix socket that takes lines from several clients and sends back the handler's
 * answers. Nothing is served by a thread: a test opens the socket, lets clients send, and then
 * calls pump, which accepts, reads, calls the handler and writes. The fixture's handler records
 * each line it is given, so tests can compare what reached it with what the clients received. A
 * second fixture replaces it with one whose requests spread their work over many pumps.
 */
#include "platform/control/ControlSocket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/SocketClient.h"

namespace orbitone {
namespace {

using test::ShortTempDir;
using Client = test::SocketClient;

class ControlSocketTest : public ::testing::Test {
 protected:
  // The path is only chosen here; each test opens the socket itself, as some need to prepare the
  // path first.
  void SetUp() override { path = dir.path() + "/control.sock"; }

  // Serves a few rounds, as the frame loop would.
  void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) socket.pump(handler, 20);
  }

  // Declared before the socket so that it is destroyed after it, and the directory still exists
  // while the socket closes.
  ShortTempDir dir;
  std::string path;
  ControlSocket socket;
  std::vector<std::string> requests;
  ControlSocket::LineHandler handler = [this](std::string_view line) {
    requests.emplace_back(line);
    return "answer " + std::string(line);
  };
};

TEST_F(ControlSocketTest, OnlyItsOwnerMayConnect) {
  ASSERT_EQ(socket.open(path), "");
  struct stat info {};
  // lstat looks at the path itself and would not follow a symbolic link to some other file.
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // The mask drops the file type bits. 0600 leaves read and write to the owner and nothing to
  // group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ControlSocketTest, AnswersEachLineInOrderAndKeepsHalfSentLinesUntilTheirEnd) {
  ASSERT_EQ(socket.open(path), "");
  Client client(path);
  ASSERT_TRUE(client.connected());
  // Holds one full line ending in \r\n, an empty line, a line of spaces and the start of another.
  // The handler must see "one" without the \r, nothing for the blank lines, and "two" only after
  // the second send brings its end.
  client.send("one\r\n\n   \ntw");
  pump();
  client.send("o\n");
  pump();
  EXPECT_EQ(requests, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(client.receive(200), "answer one\nanswer two\n");
}

TEST_F(ControlSocketTest, AClientThatStopsSendingStillGetsItsAnswers) {
  ASSERT_EQ(socket.open(path), "");
  Client client(path);
  client.send("last\n");
  // Closes the sending side only, so the client can still read. It must be answered first and
  // dropped afterwards.
  client.finishSending();
  pump();
  EXPECT_EQ(client.receive(200), "answer last\n");
  pump();
  EXPECT_FALSE(socket.hasClient());
}

TEST_F(ControlSocketTest, ClientsAreServedTogetherALineEachInTurn) {
  ASSERT_EQ(socket.open(path), "");
  Client idle(path);  // connected, never sends
  Client first(path);
  Client second(path);
  ASSERT_TRUE(idle.connected() && first.connected() && second.connected());
  first.send("a1\na2\na3\n");
  second.send("b1\nb2\nb3\n");
  pump();
  // All six lines were waiting before the first pump. Taking one line from each client in turn
  // keeps a busy client from holding up the others.
  EXPECT_EQ(requests, (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3", "b3"}));
  EXPECT_EQ(first.receive(200), "answer a1\nanswer a2\nanswer a3\n");
  EXPECT_EQ(second.receive(200), "answer b1\nanswer b2\nanswer b3\n");

  // A hang-up mid-line loses only that line; the others go on being served.
  first.send("c\nhalf a li");
  first.hangUp();
  pump();
  second.send("d\n");
  pump();
  EXPECT_EQ(requests.back(), "d");
  EXPECT_EQ(requests[requests.size() - 2], "c");
  EXPECT_EQ(second.receive(200), "answer d\n");
  // The two left are idle and second. The silent client stays connected.
  EXPECT_EQ(socket.clientCount(), 2u) << "the client that hung up is still kept";

  // Many at once, beyond the old listen queue of 8.
  std::vector<std::unique_ptr<Client>> many;
  // No pump runs in this loop, so all 40 connections have to wait in the listen queue with their
  // lines already sent.
  for (int i = 0; i < 40; ++i) {
    many.push_back(std::make_unique<Client>(path));
    ASSERT_TRUE(many.back()->connected()) << i;
    many.back()->send("m" + std::to_string(i) + "\n");
  }
  pump(8);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(many[static_cast<std::size_t>(i)]->receive(200),
              "answer m" + std::to_string(i) + "\n");
}

// Requests named "frames:N" run N frames of about 0.1 ms each over as many pumps as they need.
class ControlSocketWorkTest : public ControlSocketTest {
 protected:
  void SetUp() override {
    // The base still has to set the path; only its handler is replaced.
    ControlSocketTest::SetUp();
    handler = [this](std::string_view line) -> ControlReply {
      requests.emplace_back(line);
      if (!line.starts_with("frames:")) return "answer " + std::string(line);
      // Skips the 7 characters of "frames:".
      const long long total = std::stoll(std::string(line.substr(7)));
      // The function is called again on later pumps with a new deadline. done is its own copy and
      // mutable, so each request keeps its progress between calls.
      return ControlReply::later([this, total, done = 0LL](auto until) mutable {
        while (done < total) {
          usleep(100);
          ++done;
          ++frames;
          // Checked after the frame, so each call makes progress even if its deadline has already
          // passed.
          if (ControlReply::Clock::now() >= until) break;
        }
        // An empty string means that the work is not finished and asks for another call.
        return done == total ? "ran " + std::to_string(done) : std::string();
      });
    };
  }
  long long frames = 0;
};

TEST_F(ControlSocketWorkTest, ALongRequestRunsBesideTheOthersAndOnlyWhileItsClientIsThere) {
  ASSERT_EQ(socket.open(path), "");
  Client stepper(path);
  Client other(path);
  stepper.send("frames:1000000\n");  // some 100 s of frames
  pump(2);
  other.send("quick\n");
  pump(2);
  EXPECT_EQ(other.receive(200), "answer quick\n") << "the long request held the other up";
  EXPECT_GT(frames, 0);
  stepper.hangUp();
  pump(4);
  // The pumps before this let the socket notice the hang-up; from here on the count must stand
  // still.
  const long long cutAt = frames;
  pump(20);
  EXPECT_EQ(frames, cutAt) << "frames ran on for a client that had gone";
  EXPECT_LT(frames, 100000);
  EXPECT_EQ(socket.clientCount(), 1u);

  // A connected client's long request runs to its end and is answered, in order.
  other.send("frames:300\nafter\n");
  for (int i = 0; i < 200 && requests.back() != "after"; ++i) socket.pump(handler, 5);
  EXPECT_EQ(frames, cutAt + 300);
  EXPECT_EQ(other.receive(500), "ran 300\nanswer after\n");

  // One that only shuts its sending side (as `nc -N` does) is still there: its step runs out.
  Client script(path);
  script.send("frames:200\n");
  script.finishSending();
  // The 300 frames above and these 200 make 500 past the cut. The limit of 200 rounds ends the
  // loop if the work is dropped.
  for (int i = 0; i < 200 && frames < cutAt + 500; ++i) socket.pump(handler, 5);
  EXPECT_EQ(script.receive(500), "ran 200\n");
}

TEST_F(ControlSocketTest, AnOverLongLineIsRefusedAndTheNextOneServed) {
  ASSERT_EQ(socket.open(path), "");
  Client client(path);
  const std::string huge(ControlSocket::kMaxLine + 10, 'x');
  std::string got;
  // The client writes while the socket reads, or the kernel buffers would fill.
  std::size_t sent = 0;
  // Sends pieces of at most 65536 bytes and pumps after each one.
  while (sent < huge.size()) {
    const std::size_t n = std::min<std::size_t>(1 << 16, huge.size() - sent);
    client.send(huge.substr(sent, n));
    sent += n;
    socket.pump(handler, 0);
  }
  // The line break ends the refused line, so reading can start afresh with "next".
  client.send("\nnext\n");
  pump();
  got = client.receive(200);
  EXPECT_NE(got.find("\"ok\":false"), std::string::npos);
  EXPECT_NE(got.find("answer next\n"), std::string::npos);
  // The long line never reached the handler; the refusal came from the socket itself.
  EXPECT_EQ(requests, (std::vector<std::string>{"next"}));
}

TEST_F(ControlSocketTest, ReplacesOnlyAStaleSocket) {
  {
    // The temporary stream closes at the end of the statement, leaving an ordinary file. It must
    // be refused and not replaced, so the test removes it itself.
    std::ofstream(path) << "not a socket";
    EXPECT_NE(socket.open(path).find("is not a socket"), std::string::npos);
    std::remove(path.c_str());
  }
  {
    // Lives only in this block and is closed before the next case uses the same path.
    ControlSocket running;
    ASSERT_EQ(running.open(path), "");
    EXPECT_NE(socket.open(path).find("another program is listening"), std::string::npos);
  }
  {
    // A socket left behind by a run that was killed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the address was zeroed, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  // Opening must replace the leftover, and the exchange below shows that the new socket really
  // serves.
  EXPECT_EQ(socket.open(path), "");
  Client client(path);
  client.send("x\n");
  pump();
  EXPECT_EQ(client.receive(200), "answer x\n");
}

TEST_F(ControlSocketTest, APathTooLongForASocketIsRefused) {
  // The 200 characters alone are more than a Unix socket address can hold. The path must be
  // refused whole, since a shortened one would name a different file.
  EXPECT_NE(socket.open(dir.path() + "/" + std::string(200, 'p')).find("too long"),
            std::string::npos);
  EXPECT_FALSE(socket.isOpen());
}

}  // namespace
}  // namespace orbitone
