/*
 * Synthesises test songs and finds or checks recording files on disk. The melody is built in
 * memory as interleaved samples for the caller to encode, while the two name helpers work on plain
 * strings and one folder listing. The functions share no state, so they can be called in any
 * order.
 */
#include "MediaFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace orbitone::test {

std::vector<float> makeMelody(double seconds, int sampleRate, int channels) {
  static constexpr double kNotes[] = {262, 330, 392, 294, 440, 349, 523, 247, 370, 415, 311, 466};
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  // A quarter second in whole frames, 11025 at 44100 Hz; a rate below 4 would give 0 and a
  // division by zero below.
  const auto noteFrames = static_cast<std::size_t>(sampleRate / 4);
  std::vector<float> out(frames * channels);
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t note = i / noteFrames;
    // Stepping by 7 through 12 notes visits all of them before any returns, and the detune cycles
    // every 5, so a pitch pair recurs only after 60 notes, or 15 s. Note 1 takes entry 7: 247 *
    // 1.01 = 249.47 Hz.
    const double hz = kNotes[(note * 7) % std::size(kNotes)] * (1.0 + 0.01 * (note % 5));
    // Adding up the phase keeps the wave continuous where the pitch changes, which avoids a click
    // at each note.
    phase += 2.0 * std::numbers::pi * hz / sampleRate;
    const double t = static_cast<double>(i) / sampleRate;
    const double envelope = 0.25 + 0.15 * std::sin(2.0 * std::numbers::pi * 0.37 * t);
    // The peak stays below 0.4 * 1.3 = 0.52, so nothing clips.
    const double sample = envelope * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
    for (int ch = 0; ch < channels; ++ch) out[i * channels + ch] = static_cast<float>(sample);
  }
  return out;
}

bool isRecordingFileName(const std::string& name, const std::string& extension) {
  const std::string prefix = "recording_";
  const std::string stamp = "dddd_dd_dd_dd_dd_dd_ddd";
  // The exact length is settled first, which keeps every index and subtraction below in range.
  if (name.size() != prefix.size() + stamp.size() + extension.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const char c = name[prefix.size() + i];
    if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != '_') return false;
  }
  return true;
}

std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // An empty extension matches every regular file; the size test keeps the subtraction from
    // wrapping round.
    if (entry.is_regular_file() && name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      out.push_back(entry.path().string());
  }
  // Directory order is unspecified, so sorting makes results comparable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace orbitone::test
