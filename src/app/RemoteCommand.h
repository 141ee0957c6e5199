#pragma once
// `orbitone --remote COMMAND ARGS...`: one script command sent to the running player over its
// control socket. Prints what the answer carries (as JSON, e.g. the status) on stdout, an
// error on stderr; returns the exit code (0, 1 when refused or nobody listens, 2 for a wrong
// command line).
#include "screen/AppOptions.h"

namespace orbitone {

int runRemote(const AppOptions& options);

}  // namespace orbitone
