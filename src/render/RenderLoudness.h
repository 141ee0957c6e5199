#pragma once
// A render's loudness: the mix of its songs is measured first (the sound alone, which is cheap),
// then the whole render goes through one gain and a true-peak limiter so the file lands at the
// loudness asked for (streaming sites play everything at about -14 LUFS) with room under full
// scale for the sound coder's overshoot.
#include <optional>
#include <string>

namespace orbitone {

struct RenderOptions;

// What a pass of the mix measured (integrated loudness and true peak of what the listener heard).
struct MixLoudness {
  double lufs = 0.0;  // -inf when too quiet or too short to measure
  double truePeakDb = 0.0;
};

class RenderLoudnessPlan {
 public:
  // The true-peak ceiling of the limiter: under the promised -1 dBTP by enough for what the
  // sound coder adds. PCM keeps the samples; a lossy coder (AAC, MP3) rebuilds them with its own
  // error, measured at up to 1.3 dB over the limiter's peaks where a song starts on a hit.
  static constexpr double kCeilingDb = -1.6;
  static constexpr double kLossyCeilingDb = -2.5;
  // The ceiling for a file of this name (its extension picks the coder; a movie's sound is AAC).
  static double ceilingFor(const std::string& output);
  // The true peak a written file keeps at or under.
  static constexpr double kPromisedPeakDb = -1.0;
  // For a written file whose true peak (`writtenPeakDb`) went over the promise, or came within
  // a tenth of a dB of it (another decoder may round the other way): the ceiling for the next
  // take, under `ceilingDb` by the overshoot and by as much again as the coder's error varies
  // between takes. Nothing when the file keeps the promise.
  static std::optional<double> lowerCeiling(double ceilingDb, double writtenPeakDb);
  // How far the gain may lift a quiet mix.
  static constexpr double kMostGainDb = 40.0;
  // A pass through the limiter this close to the target needs no second correction.
  static constexpr double kCloseEnoughLu = 0.3;

  explicit RenderLoudnessPlan(double targetLufs) : target_(targetLufs) {}

  double target() const { return target_; }
  // From the plain mix's measure: the first gain, or nothing when the mix is silence.
  std::optional<double> firstGain(const MixLoudness& plain);
  // From a pass through the limiter at `gainDb`: the corrected gain, or nothing when that pass
  // is close enough (the limiter takes some loudness off a mix lifted into its ceiling).
  std::optional<double> correctedGain(double gainDb, const MixLoudness& limited) const;

  // "loudness -19.3 LUFS as mixed, -14.0 LUFS written (gain +5.3 dB, true peak -1.7 dBTP)".
  static std::string summary(const MixLoudness& plain, double gainDb, const MixLoudness& written);

 private:
  double target_;
};

}  // namespace orbitone
