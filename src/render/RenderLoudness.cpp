/*
 * Works out the gains and peak ceilings that bring a render to its target loudness; it only
 * calculates from measurements handed in and touches no sound. firstGain starts from the plain
 * mix, correctedGain adjusts that gain from a measurement of the limited result, and lowerCeiling
 * reacts to the peak of the written file. An empty result means there is nothing to change or
 * nothing measurable.
 */
#include "render/RenderLoudness.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/storage/FileSystem.h"

namespace orbitone {

double RenderLoudnessPlan::ceilingFor(const std::string& output) {
  const std::string kind = fs::extension(output);
  return strcasecmp(kind.c_str(), ".wav") == 0 || strcasecmp(kind.c_str(), ".flac") == 0
             ? kCeilingDb
             : kLossyCeilingDb;
}

std::optional<double> RenderLoudnessPlan::lowerCeiling(double ceilingDb, double writtenPeakDb) {
  constexpr double kNearEnoughDb = 0.1;
  constexpr double kTakeToTakeDb = 1.0;
  // Counted from 0.1 dB below the promise: a peak 0.3 dB above it gives 0.4, and the ceiling drops
  // by 1.4 dB.
  const double over = writtenPeakDb - (kPromisedPeakDb - kNearEnoughDb);
  if (!std::isfinite(writtenPeakDb) || over <= 0.0) return std::nullopt;
  return ceilingDb - over - kTakeToTakeDb;
}

std::optional<double> RenderLoudnessPlan::firstGain(const MixLoudness& plain) {
  // Without this test a mix measured at minus infinity would get the full kMostGainDb.
  if (!std::isfinite(plain.lufs)) return std::nullopt;
  return std::min(kMostGainDb, target_ - plain.lufs);
}

std::optional<double> RenderLoudnessPlan::correctedGain(double gainDb,
                                                        const MixLoudness& limited) const {
  if (!std::isfinite(limited.lufs) || std::abs(limited.lufs - target_) <= kCloseEnoughLu)
    return std::nullopt;
  // The limiter's loss grows with the gain, so a shortfall is made up a little more than 1:1.
  const double shortfall = target_ - limited.lufs;
  // 2 LU too quiet adds 2.4 dB, 2 LU too loud takes off 2 dB.
  return std::min(kMostGainDb, gainDb + (shortfall > 0 ? 1.2 * shortfall : shortfall));
}

std::string RenderLoudnessPlan::summary(const MixLoudness& plain, double gainDb,
                                        const MixLoudness& written) {
  char text[160];
  if (!std::isfinite(plain.lufs)) {
    std::snprintf(text, sizeof text, "loudness: the mix is too quiet to measure; level kept");
  } else {
    std::snprintf(text, sizeof text,
                  "loudness %.1f LUFS as mixed, %.1f LUFS written (gain %+.1f dB, true peak "
                  "%.1f dBTP)",
                  plain.lufs, written.lufs, gainDb, written.truePeakDb);
  }
  return text;
}

}  // namespace orbitone
