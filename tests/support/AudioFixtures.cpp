/*
 * Makes test signals, writes them to files and measures rendered sound. Tones and sweeps are
 * interleaved float samples that go either to the MP3 and WAV writers or straight into a clip. The
 * measures work on one channel, so interleaved output is normally split with channelOf first. Peak
 * frequency and band energy share one Hann-windowed power spectrum, whose padded size they need to
 * turn a bin number into hertz.
 */
#include "support/AudioFixtures.h"

#include "platform/audio/Mp3Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace orbitone::test {

std::shared_ptr<AudioEngine> attachMixer(Runtime& runtime) {
  AudioEngine::Options options;
  options.hrtf = false;
  std::shared_ptr<AudioEngine> engine = AudioEngine::create(options);
  // The expectation does not stop the caller: without a device the runtime stays unattached and
  // null is returned.
  EXPECT_NE(engine, nullptr) << "no OpenAL loopback device";
  if (engine) engine->attach(runtime);
  return engine;
}

namespace {

// In-place iterative radix-2 FFT; size must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the input in bit-reversed order, which the in-place butterflies need. j counts up with
  // its bits mirrored: for n = 8 it runs 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j exchanges
  // each pair once; otherwise the second visit would undo the first.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins pairs of finished transforms of len / 2 points into one of len points, so the
  // passes must run from short to long.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> wlen(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wlen;
      }
    }
  }
}

// Power spectrum of a Hann-windowed signal, zero-padded to a power of two.
std::vector<double> powerSpectrum(const std::vector<float>& mono, std::size_t* fftSize) {
  // 1000 samples are padded to 1024, for example; the entries beyond the signal stay zero.
  std::size_t n = 1;
  while (n < mono.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  const std::size_t m = mono.size();
  for (std::size_t i = 0; i < m; ++i) {
    // The window spans the real samples, not the padding, so the signal fades to zero before the
    // padding starts. The lower bound of 1 avoids dividing by zero for a single sample.
    const double w =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / std::max<std::size_t>(m - 1, 1));
    a[i] = mono[i] * w;
  }
  fft(a);
  // The input is real, so the upper half of the spectrum mirrors the lower one and n / 2 + 1 bins
  // hold everything.
  std::vector<double> power(n / 2 + 1);
  for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(a[k]);
  *fftSize = n;
  return power;
}

}  // namespace

std::vector<float> makeTone(double freqHz, double seconds, int sampleRate, int channels,
                            double amplitude) {
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  std::vector<float> out(frames * channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * freqHz *
                                                           static_cast<double>(i) / sampleRate));
    for (int c = 0; c < channels; ++c) out[i * channels + c] = v;
  }
  return out;
}

bool writeMp3(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate, int bitRate) {
  const std::string error = writeMp3File(path, interleaved, channels, sampleRate, bitRate);
  if (!error.empty()) ADD_FAILURE() << error;
  return error.empty();
}

bool writeToneMp3(const std::string& path, double freqHz, double seconds, int sampleRate,
                  int channels, double amplitude, int bitRate) {
  return writeMp3(path, makeTone(freqHz, seconds, sampleRate, channels, amplitude), channels,
                  sampleRate, bitRate);
}

std::vector<float> makeSweep(double seconds, int sampleRate, int channels, double lowHz) {
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  std::vector<float> out(frames * channels);
  // The fixed seed makes the hiss, and so the whole sweep, the same on every run.
  std::uint32_t noise = 12345;
  double phase[2] = {0.0, 0.0};
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    for (int c = 0; c < channels; ++c) {
      // The frequency moves between lowHz and five times lowHz, 200 to 1000 Hz by default. Adding
      // c shifts the channels against each other in the sweep.
      const double f = lowHz * (1.0 + 4.0 * std::abs(std::sin(0.7 * t + c)));
      // The phase is summed sample by sample, so the wave stays continuous while its frequency
      // changes.
      phase[c > 0] += 2.0 * std::numbers::pi * f / sampleRate;
      noise = noise * 1664525u + 1013904223u;
      // The top 24 bits scaled to 0..1 and centred give hiss within 0.01 either way.
      const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
      out[i * channels + c] = static_cast<float>(0.4 * std::sin(phase[c > 0]) + hiss);
    }
  }
  return out;
}

bool writeWav(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // Bytes go out in the machine's own order, which matches WAV's layout on a little-endian
  // machine.
  auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  put32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(static_cast<std::uint16_t>(channels));
  put32(static_cast<std::uint32_t>(sampleRate));
  put32(static_cast<std::uint32_t>(sampleRate * channels * 2));
  put16(static_cast<std::uint16_t>(channels * 2));
  put16(16);
  out.write("data", 4);
  put32(dataBytes);
  for (float v : interleaved) {
    // Clamping comes first because a sample above full scale would not fit in 16 bits. 1.0 becomes
    // 32767 and -1.0 becomes -32767.
    const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    put16(static_cast<std::uint16_t>(s));
  }
  return static_cast<bool>(out);
}

std::vector<float> channelOf(const std::vector<float>& interleaved, int channels, int channel) {
  std::vector<float> out(interleaved.size() / channels);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = interleaved[i * channels + channel];
  return out;
}

double rms(const std::vector<float>& mono) {
  if (mono.empty()) return 0.0;
  double sum = 0.0;
  for (float v : mono) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(mono.size()));
}

double peakFrequency(const std::vector<float>& mono, int sampleRate) {
  std::size_t n = 0;
  const auto power = powerSpectrum(mono, &n);
  // The search leaves out bin 0, so a constant offset cannot win, and the last bin, so the winner
  // has a neighbour on both sides.
  std::size_t best = 1;
  for (std::size_t k = 1; k + 1 < power.size(); ++k)
    if (power[k] > power[best]) best = k;
  double offset = 0.0;
  // Fits a parabola through the logarithms of the peak and its neighbours to find the top between
  // bins. Logs of 1, 3 and 2 give 0.5 * (1 - 2) / -3, about 0.17 of a bin towards the stronger
  // neighbour. The tiny addend keeps the logarithm finite for an empty bin.
  if (best + 1 < power.size()) {
    const double a = std::log(power[best - 1] + 1e-30), b = std::log(power[best] + 1e-30),
                 c = std::log(power[best + 1] + 1e-30);
    const double denom = a - 2 * b + c;
    if (denom != 0.0) offset = 0.5 * (a - c) / denom;
  }
  return (static_cast<double>(best) + offset) * sampleRate / static_cast<double>(n);
}

double bandEnergy(const std::vector<float>& mono, int sampleRate, double lowHz, double highHz) {
  if (mono.empty()) return 0.0;
  std::size_t n = 0;
  const auto power = powerSpectrum(mono, &n);
  double sum = 0.0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    // Bin k stands for k * sampleRate / n hertz, with n the padded size, not the signal's length.
    // Both band edges are included.
    const double hz = static_cast<double>(k) * sampleRate / static_cast<double>(n);
    if (hz >= lowHz && hz <= highHz) sum += power[k];
  }
  // Parseval with the Hann window's mean square (3/8) and the one-sided spectrum.
  return 2.0 * sum / (static_cast<double>(n) * static_cast<double>(mono.size()) * 0.375);
}

}  // namespace orbitone::test
