#pragma once
// A run with no display and no sound card: the stepped clock advances only when a control
// request asks for frames, so every run is deterministic.
#include <iosfwd>

#include "app/CommandLine.h"

namespace orbitone {

// Serves control requests from `requests` until "quit", a quit asked by the app (the back
// key), or the end of input. Answers go to `answers`, one line each, flushed. Returns the
// process exit code.
int runHeadless(const AppOptions& options, std::istream& requests, std::ostream& answers);

}  // namespace orbitone
