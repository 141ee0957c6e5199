#pragma once
// Killing a recording process part-way: the test binary starts itself again on one of its own
// disabled tests, waits for that child to leave a marker file, then kills it with SIGKILL, so
// the child's threads and files are cut off exactly as a crash would cut them.
#include <string>

namespace orbitone::test {

struct KilledChildRun {
  bool started = false;         // the child process could be made
  bool markerSeen = false;      // the marker appeared within a minute
  bool killedBySignal = false;  // the child ended by the kill, not on its own
};

// Runs the test named `childTest` of this binary in a child process (its standard output
// discarded) with the environment variable `dirVariable` set to `dir`, until `markerPath`
// exists or a minute has passed, then kills and reaps it.
KilledChildRun runChildUntilMarker(const std::string& childTest, const char* dirVariable,
                                   const std::string& dir, const std::string& markerPath);

}  // namespace orbitone::test
