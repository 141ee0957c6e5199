#pragma once
// A Unix socket that speaks the control interface's JSON lines, so a script can drive a running
// window (or a headless run) the way --control drives one over stdin.
//
// The socket is created owner-only (0600) and refuses to replace anything that is not a stale
// socket of its own kind. Clients are served one at a time, in the order they connect; the next
// waits in the listen queue until the current one hangs up. A client that hangs up mid-line loses
// that line, and a client that stops reading its answers is dropped rather than stall the frame.
#include <functional>
#include <string>
#include <string_view>

namespace orbitone {

class ControlSocket {
 public:
  // Answers one request line (without its newline) with one answer line (without its newline).
  using LineHandler = std::function<std::string(std::string_view line)>;

  ControlSocket() = default;
  ~ControlSocket();
  ControlSocket(const ControlSocket&) = delete;
  ControlSocket& operator=(const ControlSocket&) = delete;

  // Binds and listens at `path`. Returns an empty string, or why it could not.
  std::string open(const std::string& path);
  bool isOpen() const { return listenFd_ >= 0; }
  const std::string& path() const { return path_; }

  // Accepts, reads and answers whatever is ready, waiting at most `timeoutMs` for something to
  // happen (0: do not wait; -1: wait until something does). Runs `handler` on the calling thread.
  void pump(const LineHandler& handler, int timeoutMs);

  bool hasClient() const { return clientFd_ >= 0; }

  // The longest request line; a longer one is answered with an error and skipped.
  static constexpr std::size_t kMaxLine = 16u << 20;
  // Answers a client has not read yet; beyond this the client is dropped.
  static constexpr std::size_t kMaxPending = 64u << 20;

 private:
  void acceptClient();
  void readClient(const LineHandler& handler);
  void flushClient();
  void dropClient();
  void answer(const LineHandler& handler, std::string_view line);

  int listenFd_ = -1;
  int clientFd_ = -1;
  std::string path_;
  std::string inbox_;        // bytes of the line being received
  bool skipping_ = false;    // inside an over-long line, until its newline
  std::string outbox_;       // answers not yet written
  bool readClosed_ = false;  // the client sent all it will; answers still go out
};

}  // namespace orbitone
