#pragma once
// Media files for the recording tests: songs written as real MP3s, the names and folders of the
// recordings; the recordings themselves are read back with support/MediaProbe.h.
#include <string>
#include <vector>

#include "support/AudioFixtures.h"
#include "support/MediaProbe.h"

namespace orbitone::test {

// Interleaved float samples encoded as an MP3 song at 256 kbit/s; false (with a test failure)
// if encoding fails.
[[nodiscard]] inline bool writeSongMp3(const std::string& path,
                                       const std::vector<float>& interleaved, int channels,
                                       int sampleRate) {
  return writeMp3(path, interleaved, channels, sampleRate, 256000);
}

// A few seconds of music-like sound that never repeats: tones that change every quarter second
// under a swelling envelope, so a lag search finds exactly one match.
std::vector<float> makeMelody(double seconds, int sampleRate, int channels);

// "recording_yyyy_MM_dd_HH_mm_ss_fff" followed by `extension`.
bool isRecordingFileName(const std::string& name, const std::string& extension);

// Files (not folders) directly in `folder` whose names end with `extension`.
std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& extension);

}  // namespace orbitone::test
