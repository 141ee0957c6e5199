#include "platform/audio/AudioProbe.h"

#include <vector>

#include "platform/audio/AudioFileSession.h"
#include "platform/audio/FallbackDecode.h"
#include "platform/audio/FallbackStream.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace orbitone {

namespace {

// Enough decoded sound to trust the rest of the file will decode as well as the player needs.
constexpr int kPacketsThatDecode = 4;
// Bounds the work on a file that yields no sound. Packets of other streams, such as a cover
// picture, count towards it too.
constexpr int kPacketsToTry = 64;

// Whether a decoder FFmpeg's refusal leaves to (FallbackStream.h) gives sound from the file.
bool aFallbackReads(const std::string& path, AudioType type) {
  std::vector<SongDecoderKind> kinds;
  {
    SongFile file;
    if (file.open(path, nullptr) != SongProblem::None) return false;
    kinds = fallbackKindsFor(file.head(64), type);
  }
  std::vector<float> block(1024 * FallbackStream::kMaxChannels);
  for (SongDecoderKind kind : kinds) {
    SongFile file;
    if (file.open(path, nullptr) != SongProblem::None) return false;
    file.armReadBudget(kFallbackHeaderReadLimit);
    const std::unique_ptr<FallbackStream> stream = openFallbackStream(kind, file);
    file.armReadBudget();
    int channels = 0;
    int rate = 0;
    if (stream && stream->read(block.data(), 1024, channels, rate) > 0) return true;
  }
  return false;
}

}  // namespace

AudioProbe probeAudioFile(const std::string& path, AudioType type) {
  AudioProbe probe;
  // The same opening as the player's (no blocking on a pipe, a bounded read of a file of
  // zeros), so a song the probe passes is one the player opens, and its refusals read alike.
  AudioFileSession session;
  if (std::string error = session.open(path, type, nullptr); !error.empty()) {
    probe.readable = problemOfContent(session.problem()) && aFallbackReads(path, type);
    if (!probe.readable) probe.error = std::move(error);
    return probe;
  }
  std::vector<float> sound;
  int decoded = 0;
  for (int tries = 0; decoded < kPacketsThatDecode && tries < kPacketsToTry; ++tries) {
    if (session.readPacket() < 0) break;
    if (session.packetIsAudio() && session.decodePacket(sound) && !sound.empty()) ++decoded;
    sound.clear();
    av_packet_unref(&session.packet());
  }
  probe.readable = decoded > 0 || aFallbackReads(path, type);
  if (!probe.readable) probe.error = session.describe(session.noSoundReason());
  if (session.codec()) probe.sampleRate = session.codec()->sample_rate;
  if (session.format()->duration > 0)
    probe.seconds = static_cast<double>(session.format()->duration) / AV_TIME_BASE;
  return probe;
}

}  // namespace orbitone
