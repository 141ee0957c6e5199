#pragma once
// What serving one request line gives: its answer, or the rest of a request that runs over many
// frames (a long "step"). A server runs the rest a slice at a time, serving its other clients in
// between, and simply drops it when the client that asked has gone.
#include <chrono>
#include <functional>
#include <string>

namespace orbitone {

struct ControlReply {
  using Clock = std::chrono::steady_clock;
  // Runs at least one more frame and goes on until `until`; gives the answer line once the
  // request is done, and an empty string while it is not.
  using Rest = std::function<std::string(Clock::time_point until)>;

  ControlReply() = default;
  // An answer ready at once.
  // An answer ready at once; implicit, so a handler may simply return the line.
  ControlReply(std::string line) : answer(std::move(line)) {}
  static ControlReply later(Rest rest) {
    ControlReply reply;
    reply.rest = std::move(rest);
    return reply;
  }

  bool done() const { return !rest; }

  std::string answer;
  Rest rest;
};

}  // namespace orbitone
