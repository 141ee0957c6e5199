#pragma once
// File names of new recordings: "recording_" + local time "yyyy_MM_dd_HH_mm_ss_fff" + extension,
// in the persistent data folder.
#include <chrono>
#include <string>

namespace orbitone {

// The name for a recording started at `when`, e.g. "recording_2024_05_01_10_20_30_123.mp4".
std::string recordingFileName(std::chrono::system_clock::time_point when,
                              const std::string& extension);

// A full path in the persistent data folder for a recording starting now. Two recordings started
// within the same millisecond would overwrite each other, so a name already on disk or already
// handed out by this process moves on to the next millisecond.
std::string claimRecordingPath(const std::string& extension);

}  // namespace orbitone
