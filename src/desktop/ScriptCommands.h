#pragma once
// A small, stable set of commands for scripts, beside the components' own operations (which
// follow the components and so change with them): play, pause, next, previous, seek, volume,
// add, status and record. Served by every control session of the main player, over stdin or
// the control socket, and sent by `orbitone --remote`. See docs/control.md.
#include <string>
#include <vector>

#include "platform/control/ControlError.h"

namespace orbitone {

class ControlSession;
class RemotePlayer;
class Script;

// The names, in the order the help lists them.
const std::vector<std::string>& scriptCommandNames();

// Serves the commands on `session`, acting on `script` through `player` (the same view the
// desktop's media keys have). Both must outlive the session.
void installScriptCommands(ControlSession& session, RemotePlayer& player, Script& script);

// The request `orbitone --remote WORD ARGS...` sends: {"cmd":"seek","seconds":30} for
// "seek 30". Relative paths of `add` are made absolute against the caller's folder, since the
// player runs elsewhere. Throws ControlError for an unknown command or wrong arguments.
Json scriptCommandRequest(const std::vector<std::string>& words);

}  // namespace orbitone
