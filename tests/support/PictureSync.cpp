/*
 * Makes a noise-burst test signal and measures how late a movie's picture reacts to it.
 * medianPictureLagInFrames decodes the sound and the brightness of each picture, finds the burst
 * onsets in the sound and pairs each with the sharpest brightness rise nearby. Taking the median
 * keeps a few wrong pairings from shifting the result.
 */
#include "support/PictureSync.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "support/MediaProbe.h"

namespace orbitone::test {

namespace {

// Where each burst starts in the written sound (after at least half a second of quiet).
std::vector<double> burstOnsets(const std::vector<float>& stereo, int rate) {
  std::vector<double> onsets;
  std::size_t quietSince = 0;
  for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
    const bool loud = std::abs(stereo[2 * i]) > 0.05f || std::abs(stereo[2 * i + 1]) > 0.05f;
    if (!loud) continue;
    // quietSince holds the last loud position, so near-zero samples inside a burst do not start a
    // new one. The first loud sample counts even without half a second of quiet before it.
    if (i - quietSince > static_cast<std::size_t>(rate / 2) || onsets.empty())
      onsets.push_back(static_cast<double>(i) / rate);
    quietSince = i;
  }
  return onsets;
}

}  // namespace

std::vector<float> noiseBursts(int sampleRate, int seconds) {
  std::mt19937 random(5);
  std::normal_distribution<float> noise(0.0f, 0.3f);
  std::vector<float> bursts(static_cast<std::size_t>(sampleRate) * seconds * 2, 0.0f);
  for (int second = 1; second < seconds; ++second)
    for (int i = 0; i < sampleRate * 6 / 100; ++i) {
      const std::size_t at = static_cast<std::size_t>(second * sampleRate + i) * 2;
      bursts[at] = bursts[at + 1] = noise(random);
    }
  return bursts;
}

double medianPictureLagInFrames(const std::string& movie, int fps) {
  int channels = 0, rate = 0;
  const std::vector<float> sound = decodeAudio(movie, &channels, &rate);
  const std::vector<FrameLuma> frames = decodeFrameLumas(movie);
  std::vector<double> lags;
  for (double onset : burstOnsets(sound, rate)) {
    double bestRise = -1e9, bestTime = 0.0;
    for (std::size_t k = 1; k < frames.size(); ++k) {
      if (std::abs(frames[k].seconds - onset) > 0.3) continue;
      const double rise = frames[k].mean - frames[k - 1].mean;
      if (rise > bestRise) {
        bestRise = rise;
        bestTime = frames[k].seconds;
      }
    }
    // Positive means the picture is late: a rise at 2.05 s for a burst at 2.0 s is 3 frames at 60
    // fps.
    lags.push_back((bestTime - onset) * fps);
  }
  if (lags.empty()) return 1e9;
  std::nth_element(lags.begin(), lags.begin() + lags.size() / 2, lags.end());
  return lags[lags.size() / 2];
}

}  // namespace orbitone::test
