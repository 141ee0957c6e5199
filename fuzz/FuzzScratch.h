#pragma once
// A scratch folder for one fuzzing process, removed when the process ends normally.
#include <string>

namespace orbitone::fuzz {

const std::string& scratchFolder();

}  // namespace orbitone::fuzz
