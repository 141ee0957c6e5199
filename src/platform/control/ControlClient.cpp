/*
 * Carries out one blocking request and answer over a Unix stream socket. It connects, sends the
 * line plus a newline, then gathers bytes until the first newline or the deadline. A scope guard
 * owns the descriptor, so every early return closes it, and failures go through one lambda that
 * fills in the reason and yields nullopt.
 */
#include "platform/control/ControlClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace orbitone {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string defaultControlSocketPath() {
  // An unset and an empty variable both give "", which askControlSocket then refuses before it
  // makes a socket.
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (!runtimeDir || !*runtimeDir) return "";
  return std::string(runtimeDir) + "/orbitone.sock";
}

std::optional<std::string> askControlSocket(const std::string& path, const std::string& line,
                                            int timeoutMs, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The strict bound leaves at least one zero byte after the copied path, so it stays terminated:
  // with a 108-byte sun_path the longest accepted path is 107 bytes.
  if (path.empty() || path.size() >= sizeof address.sun_path)
    return fail("the control socket path is empty or too long: " + path);
  std::memcpy(address.sun_path, path.data(), path.size());
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return fail(std::string("cannot make a socket: ") + std::strerror(errno));
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return fail("no player is listening on " + path + " (" + std::strerror(errno) + ")");

  const std::string out = line + "\n";
  for (std::size_t sent = 0; sent < out.size();) {
    // send may take only part of the line, so the loop goes on from what was sent. MSG_NOSIGNAL
    // turns a closed peer into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = send(fd.get(), out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(std::string("the player hung up: ") + std::strerror(errno));
    sent += static_cast<std::size_t>(n);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string in;
  char buffer[4096];
  for (;;) {
    // Looked for before the clock is read, so an answer that came in with the last recv still
    // counts when time has just run out. Bytes after the newline are dropped.
    if (auto newline = in.find('\n'); newline != std::string::npos) return in.substr(0, newline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0)
      return fail("no answer from the player on " + path +
                  " (it serves one client at a time: is another one connected?)");
    pollfd ready{fd.get(), POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    const ssize_t n = recv(fd.get(), buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("the player hung up before answering");
    in.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace orbitone
