#pragma once
// The built-in demo song: a short piece synthesized by our own code and encoded to MP3, so the
// player has something to play and render on a machine with no music on it.
#include <string>
#include <vector>

namespace orbitone {

struct DemoSongOptions {
  double seconds = 24.0;
  int sampleRate = 44100;
};

// Interleaved stereo float samples of the demo piece.
std::vector<float> synthesizeDemoSong(const DemoSongOptions& options = {});

// Writes the demo song to `path` unless a file is already there. Returns the error text or "".
std::string ensureDemoSong(const std::string& path, const DemoSongOptions& options = {});

}  // namespace orbitone
