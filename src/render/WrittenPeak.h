#pragma once
// The true peak of the sound in a written file, read back through the decoder a player would use:
// what a lossy coder rebuilt, not what was handed to it.
#include <optional>
#include <string>

namespace orbitone {

// Highest true peak of any channel, in dBTP; nothing when the file's sound does not decode.
// Reads the file in blocks, so an hour-long render needs no more memory than a short one.
std::optional<double> writtenTruePeakDb(const std::string& path);

}  // namespace orbitone
