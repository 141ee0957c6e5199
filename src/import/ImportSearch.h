#pragma once
// The routine every import ends with: search the chosen paths off the frame loop (shown
// app-wide with its progress and a cancel button), hand the songs to the player controller,
// and save the playlist once at the end. A cancelled search adds and saves nothing.
#include <functional>
#include <string>
#include <vector>

#include "import/FolderScan.h"
#include "platform/core/Routine.h"

namespace orbitone {

class Script;

struct ImportSteps {
  ScanRules rules;
  bool save = true;
  bool reportSkipped = false;
  // Runs once the songs are in the list (not after a cancelled search).
  std::function<void()> then;
};

Routine searchAndAdd(Script& script, std::vector<std::string> paths, ImportSteps steps);

}  // namespace orbitone
