#pragma once
// Songs named on the command line with no display to play them on: nothing is played or
// rendered behind the user's back; the message says what is needed and the command that makes
// a video of those songs instead.
#include "screen/AppOptions.h"

namespace orbitone {

// Prints the explanation on stderr and returns the exit status (1: nothing was done).
int explainNoDisplayForSongs(const AppOptions& options);

}  // namespace orbitone
