#pragma once
// A Unix socket that speaks the control interface's JSON lines, so scripts can drive a running
// window (or a headless run) the way --control drives one over stdin.
//
// The socket is created owner-only (0600) and refuses to replace anything that is not a stale
// socket of its own kind. Every connected client is served at once, a line at a time from each in
// turn, so an idle client or one with many requests holds up nobody. A request that runs over
// many frames (a long step) runs a slice per pump with the others served in between, and only
// while its client is connected: a client that hangs up drops it. A client that hangs up
// mid-line loses that line, and one that stops reading its answers is dropped rather than grow
// without end.
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control/ControlReply.h"

namespace orbitone {

class ControlConnection;

class ControlSocket {
 public:
  // Serves one request line (without its newline): its answer line (without its newline), or
  // the rest of a request that takes many frames.
  using LineHandler = std::function<ControlReply(std::string_view line)>;

  ControlSocket();
  ~ControlSocket();
  ControlSocket(const ControlSocket&) = delete;
  ControlSocket& operator=(const ControlSocket&) = delete;

  // Binds and listens at `path`. Returns an empty string, or why it could not.
  std::string open(const std::string& path);
  bool isOpen() const { return listenFd_ >= 0; }
  const std::string& path() const { return path_; }

  // Accepts, reads and answers whatever is ready, waiting at most `timeoutMs` for something to
  // happen (0: do not wait; -1: wait until something does; no wait while a request is still
  // running). Runs `handler` on the calling thread.
  void pump(const LineHandler& handler, int timeoutMs);

  bool hasClient() const { return !clients_.empty(); }
  // The client whose request the handler is serving now; 0 outside the handler.
  std::uint64_t servingClient() const { return serving_; }
  // Queues a line of the server's own (an event) to `client`; false when it is gone.
  bool sendTo(std::uint64_t client, const std::string& line);
  // Keeps `client` connected after it has sent all it will, until it hangs up.
  void holdOpen(std::uint64_t client);
  std::size_t clientCount() const { return clients_.size(); }

  // The longest request line; a longer one is answered with an error and skipped.
  static constexpr std::size_t kMaxLine = 16u << 20;
  // Answers a client has not read yet; beyond this the client is dropped.
  static constexpr std::size_t kMaxPending = 64u << 20;
  // Clients served at once; more wait in the listen queue until one leaves.
  static constexpr std::size_t kMaxClients = 64;
  // How long one pump runs a request that takes many frames, before serving the others again.
  static constexpr std::chrono::milliseconds kWorkSlice{10};

 private:
  void acceptClients();
  // Serves one line, or one slice of running work, of `client`; true when it did anything.
  bool serveOne(ControlConnection& client, const LineHandler& handler,
                ControlReply::Clock::time_point until);
  void answer(ControlConnection& client, const std::string& line);

  int listenFd_ = -1;
  std::string path_;
  std::vector<std::unique_ptr<ControlConnection>> clients_;
  std::vector<pollfd> polled_;  // kept between pumps: the window pumps every frame
  std::uint64_t serving_ = 0;
  std::uint64_t lastClientId_ = 0;
  // The connection named `client`, or null when it has gone.
  ControlConnection* findClient(std::uint64_t client) const;
};

}  // namespace orbitone
