/*
 * Scores a recording against the song it should contain. The expected sound is rebuilt from the
 * song at the given pitch, then slid along the chosen part of the recording, and the best match
 * counts. Dividing by both energies makes the score independent of volume.
 */
#include "SongMatch.h"

#include <algorithm>
#include <cmath>

namespace orbitone::test {

namespace {

// The song's first channel at `seconds` of its own time, linearly interpolated.
double songAt(const AudioClip& song, double seconds) {
  const double position = seconds * song.frequency();
  const auto index = static_cast<std::int64_t>(std::floor(position));
  // Both neighbouring samples are needed to interpolate, and times outside the song count as
  // silence.
  if (index < 0 || index + 1 >= song.frames()) return 0.0;
  const double fraction = position - static_cast<double>(index);
  const auto& s = song.interleaved();
  const auto channels = static_cast<std::size_t>(song.channels());
  const double a = s[static_cast<std::size_t>(index) * channels];
  const double b = s[static_cast<std::size_t>(index + 1) * channels];
  return a + (b - a) * fraction;
}

}  // namespace

double songCorrelation(const std::vector<float>& recorded, int recordedRate, const AudioClip& song,
                       double pitch, double fromSecond, double seconds) {
  const auto begin = static_cast<std::int64_t>(fromSecond * recordedRate);
  const auto count = static_cast<std::int64_t>(seconds * recordedRate);
  const auto maxLag = static_cast<std::int64_t>(0.05 * recordedRate);
  // Holds maxLag extra samples at each end, so a lag is just an offset into it and lag == maxLag
  // means no shift. At 48000 Hz, half a second needs 24000 + 2 * 2400 = 28800 samples.
  std::vector<double> expected(static_cast<std::size_t>(count + 2 * maxLag));
  for (std::size_t i = 0; i < expected.size(); ++i)
    expected[i] =
        songAt(song, pitch * static_cast<double>(begin - maxLag + static_cast<std::int64_t>(i)) /
                         recordedRate);
  if (begin + count > static_cast<std::int64_t>(recorded.size())) return 0.0;

  double best = -1.0;
  for (std::int64_t lag = 0; lag <= 2 * maxLag; ++lag) {
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
      const double x = recorded[static_cast<std::size_t>(begin + i)];
      const double y = expected[static_cast<std::size_t>(lag + i)];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    // A silent side would divide by zero, so it is passed over; if every lag is silent the result
    // stays -1.
    if (xx > 0.0 && yy > 0.0) best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return best;
}

}  // namespace orbitone::test
