#pragma once
// How closely a recording's sound follows the song that was playing.
#include <vector>

#include "platform/audio/AudioClip.h"

namespace orbitone::test {

// The best normalised correlation (-1..1) between `recorded` (mono at `recordedRate`) and the
// song's first channel played from its start at `pitch`, over `seconds` from `fromSecond` of
// the recording, searching lags of up to 50 ms either way.
double songCorrelation(const std::vector<float>& recorded, int recordedRate, const AudioClip& song,
                       double pitch, double fromSecond, double seconds);

}  // namespace orbitone::test
