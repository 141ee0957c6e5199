#pragma once
// One client of the control socket: the bytes it has sent that are not served yet, the answers
// it has not read yet, and the request it is waiting on when that runs over many frames. Each
// connection keeps its own queues so that a slow, idle or vanished client holds up nobody else,
// and a server can send a connection lines of its own (change events) beside the answers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/control/ControlReply.h"

namespace orbitone {

class ControlConnection {
 public:
  // Takes over `fd`, a connected non-blocking stream socket; `id` names it to the server's
  // other parts (who asked, whom to send an event), never reused within a run.
  explicit ControlConnection(int fd, std::uint64_t id = 0);
  ~ControlConnection();
  ControlConnection(const ControlConnection&) = delete;
  ControlConnection& operator=(const ControlConnection&) = delete;

  int fd() const { return fd_; }
  std::uint64_t id() const { return id_; }
  // Kept open after the client has sent all it will, until it hangs up: it waits for events.
  void holdOpen() { held_ = true; }

  enum class Take { None, Line, TooLong };
  // The next whole request line (without its newline, blank ones skipped), or TooLong once for a
  // line over `maxLine` bytes, whose rest up to its newline is then skipped.
  Take takeLine(std::string& line, std::size_t maxLine);

  // Reads what has arrived, up to one buffer (`all`: until nothing is left, for a client that has
  // gone). A failed read marks the connection gone.
  void receive(bool all);
  // Queues one line to send (the newline is added); false when the client is so far behind in
  // reading that it is dropped instead.
  bool queue(const std::string& line, std::size_t maxPending);
  // Sends what the socket takes now.
  void flush();

  // The client has closed the connection (or it failed): nothing can reach it any more.
  void markGone() { gone_ = true; }
  bool gone() const { return gone_; }
  // The client has sent all it will (a half-close); its answers may still go out.
  bool sentAll() const { return readClosed_; }
  bool hasOutput() const { return !outbox_.empty(); }
  // Whether to read more: not while a request is running or a whole line waits to be served,
  // so a client that sends faster than it is served is held back by its socket.
  bool wantsInput() const;
  // Nothing left to do for this client: it has gone, or sent all and been answered.
  bool finished() const;
  // Something to serve without waiting for more input: a whole line, or running work.
  bool hasRequest() const { return work || hasWholeLine(); }

  // The rest of the request this client waits on, when it runs over many frames.
  ControlReply::Rest work;

 private:
  bool hasWholeLine() const;

  int fd_;
  std::uint64_t id_;
  bool held_ = false;
  std::string inbox_;        // received bytes from `head_` on are not served yet
  std::size_t head_ = 0;     // where the next line starts in `inbox_`
  std::size_t scanned_ = 0;  // `inbox_` up to here holds no newline after `head_`
  bool skipping_ = false;    // inside an over-long line, until its newline
  std::string outbox_;       // lines not yet sent
  bool readClosed_ = false;
  bool gone_ = false;
};

}  // namespace orbitone
