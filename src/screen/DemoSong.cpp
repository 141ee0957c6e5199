/*
 * Renders a short four-chord piece into one interleaved stereo float buffer and stores it as an
 * MP3. The tone, kick and hat helpers each add their samples on top of what the buffer holds, so
 * layers mix by summing, and each stops at the buffer's end. Levels may exceed full scale while
 * mixing; a last pass fades and rescales the whole buffer before it is encoded.
 */
#include "screen/DemoSong.h"

#include "platform/audio/Mp3Writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>

namespace orbitone {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal temperament around note 69 at 440 Hz: the first bass note is 57 - 24 = 33, giving 440 *
// 2^-3 = 55 Hz.
double midiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A small deterministic noise source for the hats.
struct Noise {
  // The seed must not be zero, since shifts and xors would then yield zero forever. Dividing by
  // 2^31 and subtracting 1 maps the state to about -1..1.
  std::uint32_t state = 0x12345678u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Attack and release are linear ramps in seconds and must be above zero, because they divide.
// Harmonic h is weighted 1/h², so higher ones stay soft.
void addTone(std::vector<float>& out, int rate, double start, double length, double hz, float gain,
             float pan, double attack, double release, int harmonics) {
  auto first = static_cast<std::size_t>(start * rate);
  auto count = static_cast<std::size_t>(length * rate);
  std::size_t frames = out.size() / 2;
  // Constant-power panning: the squared gains sum to gain² at every position. Pan 0 gives each
  // side about 0.707 of the gain, pan -0.7 about 0.92 left and 0.39 right.
  float left = gain * std::sqrt(0.5f * (1.0f - pan));
  float right = gain * std::sqrt(0.5f * (1.0f + pan));
  for (std::size_t i = 0; i < count && first + i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double env = std::min(1.0, t / attack) * std::min(1.0, (length - t) / release);
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h) v += std::sin(kTwoPi * hz * h * t) / (h * h);
    float s = static_cast<float>(v * std::max(env, 0.0));
    out[2 * (first + i)] += s * left;
    out[2 * (first + i) + 1] += s * right;
  }
}

void addKick(std::vector<float>& out, int rate, double start) {
  auto first = static_cast<std::size_t>(start * rate);
  std::size_t frames = out.size() / 2;
  double phase = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.35 * rate) && first + i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double hz = 45.0 + 90.0 * std::exp(-t * 30.0);
    // The pitch drops from 135 Hz towards 45 Hz, so phase is accumulated per sample; multiplying
    // the current frequency by t would bend the sweep.
    phase += kTwoPi * hz / rate;
    auto s = static_cast<float>(0.9 * std::sin(phase) * std::exp(-t * 9.0));
    out[2 * (first + i)] += s;
    out[2 * (first + i) + 1] += s;
  }
}

// The generator is passed by reference so that each hat continues the sequence instead of
// repeating the same burst.
void addHat(std::vector<float>& out, int rate, double start, Noise& noise, float gain) {
  auto first = static_cast<std::size_t>(start * rate);
  std::size_t frames = out.size() / 2;
  float previous = 0.0f;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.06 * rate) && first + i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    float n = noise.next();
    float high = n - previous;  // a first difference keeps mostly the top of the spectrum
    previous = n;
    auto s = static_cast<float>(gain * high * std::exp(-t * 60.0));
    out[2 * (first + i)] += s * 0.8f;
    out[2 * (first + i) + 1] += s;
  }
}

}  // namespace

std::vector<float> synthesizeDemoSong(const DemoSongOptions& options) {
  const int rate = options.sampleRate;
  const auto frames = static_cast<std::size_t>(options.seconds * rate);
  std::vector<float> out(frames * 2, 0.0f);
  const double beat = 60.0 / 100.0;  // 100 beats a minute
  // Am - F - C - G, one bar of four beats each.
  const int roots[4] = {57, 53, 48, 55};
  const int thirds[4] = {60, 57, 52, 59};
  const int fifths[4] = {64, 60, 55, 62};
  Noise noise;
  int bar = 0;
  // A bar lasts 4 * 0.6 = 2.4 s. The last one may run past the end, where the helpers cut it off.
  for (double barStart = 0.0; barStart < options.seconds; barStart += 4 * beat, ++bar) {
    int c = bar % 4;
    // Bass and pad.
    addTone(out, rate, barStart, 4 * beat, midiToHz(roots[c] - 24), 0.35f, 0.0f, 0.01, 0.1, 3);
    for (int note : {roots[c], thirds[c], fifths[c]})
      addTone(out, rate, barStart, 4 * beat, midiToHz(note), 0.08f, 0.0f, 0.4, 0.5, 4);
    for (int b = 0; b < 4; ++b) {
      double t = barStart + b * beat;
      addKick(out, rate, t);
      for (int eighth = 0; eighth < 2; ++eighth)
        addHat(out, rate, t + eighth * beat / 2, noise, eighth ? 0.10f : 0.18f);
    }
    // A rising arpeggio an octave and two up, sixteenth notes, panned left to right.
    const int arp[4] = {roots[c] + 24, thirds[c] + 24, fifths[c] + 24, roots[c] + 36};
    // The four notes repeat four times a bar, each 0.15 s long, while pan moves from -0.7 to 0.7.
    for (int s = 0; s < 16; ++s) {
      float pan = -0.7f + 1.4f * static_cast<float>(s) / 15.0f;
      addTone(out, rate, barStart + s * beat / 4, beat / 4, midiToHz(arp[s % 4]), 0.07f, pan, 0.005,
              0.08, 2);
    }
  }
  // Fade in and out, then keep the peak under full scale.
  float peak = 1e-6f;
  // The peak is measured after fading, so the scale fits what is actually output. Its tiny
  // starting value avoids dividing by zero on silence.
  for (std::size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    auto fade = static_cast<float>(std::min({1.0, t / 0.5, (options.seconds - t) / 1.5}));
    out[2 * i] *= fade;
    out[2 * i + 1] *= fade;
    peak = std::max({peak, std::abs(out[2 * i]), std::abs(out[2 * i + 1])});
  }
  float scale = 0.89f / peak;
  for (float& s : out) s *= scale;
  return out;
}

std::string ensureDemoSong(const std::string& path, const DemoSongOptions& options) {
  std::error_code ec;
  // An empty file doesn't count as present and is generated again.
  if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0) return "";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Encoding goes to a sibling file that is renamed once complete, so an interrupted write never
  // leaves a partial song under the final name.
  std::string tmp = path + ".part";
  std::string error = writeMp3File(tmp, synthesizeDemoSong(options), 2, options.sampleRate);
  if (!error.empty()) {
    std::filesystem::remove(tmp, ec);
    return error;
  }
  std::filesystem::rename(tmp, path, ec);
  return ec ? ec.message() : "";
}

}  // namespace orbitone
