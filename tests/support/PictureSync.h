#pragma once
// How far a movie's picture trails its sound, measured on short noise bursts: for each burst,
// the picture whose brightness rises most near it.
#include <string>
#include <vector>

namespace orbitone::test {

// Interleaved stereo noise: `seconds` long, a 60 ms burst at the start of every second but the
// first.
std::vector<float> noiseBursts(int sampleRate, int seconds);

// The median of (time of the picture that brightens most near a burst - the burst's start) in
// frames of `fps`; a huge number when no burst is found.
double medianPictureLagInFrames(const std::string& movie, int fps);

}  // namespace orbitone::test
