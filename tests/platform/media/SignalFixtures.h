#pragma once
// Generated pictures and tones fed to the recorders in tests and benchmarks.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orbitone::test {

// An RGBA picture that differs from frame to frame: a gradient with a moving bar.
inline void paintFrame(std::vector<std::uint8_t>& rgba, int width, int height, int index) {
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  const int bar = (index * 7) % width;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      const bool onBar = x >= bar && x < bar + width / 10;
      p[0] = static_cast<std::uint8_t>(onBar ? 255 : (x * 255) / width);
      p[1] = static_cast<std::uint8_t>((y * 255) / height);
      p[2] = static_cast<std::uint8_t>((index * 5) & 0xFF);
      p[3] = 255;
    }
  }
}

// Interleaved sines, one frequency per channel, continuing from sample frame `startFrame`.
inline void fillTone(std::vector<float>& out, int frames, int channels, int sampleRate,
                     std::int64_t startFrame, const std::vector<double>& hz, float amplitude) {
  out.resize(static_cast<std::size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      const double t = static_cast<double>(startFrame + f) / sampleRate;
      out[static_cast<std::size_t>(f) * channels + c] =
          amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz[c % hz.size()] * t));
    }
}

// Share of the signal's power at `hz` (1 for a pure tone), and its amplitude there.
struct ToneMatch {
  double powerShare = 0.0;
  double amplitude = 0.0;
};

inline ToneMatch matchTone(const std::vector<float>& interleaved, int channels, int channel,
                           int sampleRate, double hz, std::size_t skipFrames) {
  double i = 0, q = 0, power = 0;
  std::size_t n = 0;
  const std::size_t frames = interleaved.size() / channels;
  for (std::size_t f = skipFrames; f + skipFrames < frames; ++f, ++n) {
    const double x = interleaved[f * channels + channel];
    const double phase = 2 * std::numbers::pi * hz * static_cast<double>(f) / sampleRate;
    i += x * std::sin(phase);
    q += x * std::cos(phase);
    power += x * x;
  }
  if (n == 0 || power == 0) return {};
  const double amplitude = 2 * std::sqrt(i * i + q * q) / static_cast<double>(n);
  return {(amplitude * amplitude / 2) / (power / static_cast<double>(n)), amplitude};
}

}  // namespace orbitone::test
