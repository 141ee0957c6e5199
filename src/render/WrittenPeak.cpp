/*
 * Decodes a file and feeds its samples to a loudness meter for the true peak. A clip held in
 * memory is metered in one call, a streamed one block by block.
 */
#include "render/WrittenPeak.h"

#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/ClipStreamReader.h"
#include "platform/audio/LoudnessMeter.h"

namespace orbitone {

std::optional<double> writtenTruePeakDb(const std::string& path) {
  const DecodeResult decoded = decodeAudioFile(path, AudioType::Unknown, "written sound");
  if (!decoded.clip || !decoded.error.empty()) return std::nullopt;
  const AudioClip& clip = *decoded.clip;
  LoudnessMeter meter(clip.frequency(), clip.channels());
  if (!meter.valid()) return std::nullopt;
  if (!clip.streamed()) {
    meter.add(clip.interleaved().data(), static_cast<std::size_t>(clip.frames()));
    return meter.truePeakDb();
  }
  constexpr int kBlockFrames = 8192;
  std::vector<float> block(static_cast<std::size_t>(kBlockFrames * clip.channels()));
  ClipStreamReader reader(clip);
  for (int got; (got = reader.read(block.data(), kBlockFrames)) > 0;)
    meter.add(block.data(), static_cast<std::size_t>(got));
  // The loop ends alike at the end of the sound and on a read error, so the peak of a part is not
  // returned as the whole.
  if (!reader.error().empty()) return std::nullopt;
  return meter.truePeakDb();
}

}  // namespace orbitone
