/*
 * Drives a listening Unix-domain socket within one process: the fixture owns the socket, and test
 * clients connect to its path, send lines and read replies. Nothing is served until a test pumps
 * the socket, which passes each complete line to the handler; the handler records it and returns
 * the reply. Tests therefore send, then pump, and only then look at the requests or receive. The
 * last two cover which paths can be opened and which are refused with an error text.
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
#include <string>
#include <vector>

#include "support/SocketClient.h"

namespace orbitone {
namespace {

using test::ShortTempDir;
using Client = test::SocketClient;

class ControlSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { path = dir.path() + "/control.sock"; }

  // Serves a few rounds, as the frame loop would.
  void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) socket.pump(handler, 20);
  }

  // Declared before the socket, so it is destroyed after it.
  ShortTempDir dir;
  std::string path;
  ControlSocket socket;
  std::vector<std::string> requests;
  // The reply has no newline of its own; clients read "answer one\n" because the socket ends each
  // reply.
  ControlSocket::LineHandler handler = [this](std::string_view line) {
    requests.emplace_back(line);
    return "answer " + std::string(line);
  };
};

TEST_F(ControlSocketTest, OnlyItsOwnerMayConnect) {
  ASSERT_EQ(socket.open(path), "");
  struct stat info {};
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ControlSocketTest, AnswersEachLineInOrderAndKeepsHalfSentLinesUntilTheirEnd) {
  ASSERT_EQ(socket.open(path), "");
  Client client(path);
  ASSERT_TRUE(client.connected());
  // Only "one" is complete here: its "\r" is dropped, the empty and blank lines never reach the
  // handler, and "tw" waits for "o\n" to become "two".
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
  client.finishSending();
  pump();
  EXPECT_EQ(client.receive(200), "answer last\n");
  pump();
  EXPECT_FALSE(socket.hasClient());
}

TEST_F(ControlSocketTest, ClientsAreServedInTurnAndAHangUpMidLineLosesOnlyThatLine) {
  ASSERT_EQ(socket.open(path), "");
  Client first(path);
  Client second(path);  // waits in the queue while the first is served
  first.send("a\nhalf a li");
  second.send("b\n");
  pump();
  // "b" has been sent too, but the second client gets no service while the first is connected.
  EXPECT_EQ(requests, (std::vector<std::string>{"a"}));
  first.hangUp();
  pump(8);
  EXPECT_EQ(requests, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(second.receive(200), "answer b\n");
  second.hangUp();
  pump();
  Client third(path);
  third.send("c\n");
  pump();
  EXPECT_EQ(third.receive(200), "answer c\n");
}

TEST_F(ControlSocketTest, AnOverLongLineIsRefusedAndTheNextOneServed) {
  ASSERT_EQ(socket.open(path), "");
  Client client(path);
  const std::string huge(ControlSocket::kMaxLine + 10, 'x');
  std::string got;
  // The client writes while the socket reads, or the kernel buffers would fill.
  std::size_t sent = 0;
  while (sent < huge.size()) {
    const std::size_t n = std::min<std::size_t>(1 << 16, huge.size() - sent);
    client.send(huge.substr(sent, n));
    sent += n;
    socket.pump(handler, 0);
  }
  // The newline ends the oversized line, so "next" starts afresh. The refusal is itself a reply,
  // and the handler never sees the long line.
  client.send("\nnext\n");
  pump();
  got = client.receive(200);
  EXPECT_NE(got.find("\"ok\":false"), std::string::npos);
  EXPECT_NE(got.find("answer next\n"), std::string::npos);
  EXPECT_EQ(requests, (std::vector<std::string>{"next"}));
}

TEST_F(ControlSocketTest, ReplacesOnlyAStaleSocket) {
  {
    std::ofstream(path) << "not a socket";
    EXPECT_NE(socket.open(path).find("is not a socket"), std::string::npos);
    std::remove(path.c_str());
  }
  {
    // Still in scope during the next open, so a live listener holds the path.
    ControlSocket running;
    ASSERT_EQ(running.open(path), "");
    EXPECT_NE(socket.open(path).find("another program is listening"), std::string::npos);
  }
  {
    // A socket left behind by a run that was killed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing a bound socket does not remove its file, so the path remains with nobody listening.
    close(fd);
  }
  EXPECT_EQ(socket.open(path), "");
  Client client(path);
  client.send("x\n");
  pump();
  EXPECT_EQ(client.receive(200), "answer x\n");
}

TEST_F(ControlSocketTest, APathTooLongForASocketIsRefused) {
  // A Unix socket address holds only about a hundred bytes of path, so this name cannot fit.
  EXPECT_NE(socket.open(dir.path() + "/" + std::string(200, 'p')).find("too long"),
            std::string::npos);
  EXPECT_FALSE(socket.isOpen());
}

}  // namespace
}  // namespace orbitone
