#pragma once
// The other end of the control socket: connects to a running player, sends one request line and
// reads its answer line, for `orbitone --remote` and scripts written in C++.
#include <optional>
#include <string>

namespace orbitone {

// Where a window listens when no --control-socket is given: "$XDG_RUNTIME_DIR/orbitone.sock",
// a folder only its user can enter. Empty when XDG_RUNTIME_DIR is not set.
std::string defaultControlSocketPath();

// Sends `line` (without its newline) and returns the first answer line, or nullopt with `why`
// set: nobody listening, or no answer within `timeoutMs` (another client holds the socket).
std::optional<std::string> askControlSocket(const std::string& path, const std::string& line,
                                            int timeoutMs, std::string* why);

}  // namespace orbitone
