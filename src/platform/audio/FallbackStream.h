#pragma once
// Songs FFmpeg refuses but another well-kept decoder reads: Ogg Vorbis through libvorbisfile
// (FFmpeg's Ogg reader refuses, for one, a setup header of more than 63 modes), Opus through
// libopusfile, and whatever libsndfile reads. Each reads the song through a SongFile, so the
// same rules hold as for every song: no blocking open, regular files only, reads stop on the
// cancel and after too much read without sound.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioType.h"
#include "platform/audio/SongDecoderKind.h"

namespace orbitone {

class SongFile;

class FallbackStream {
 public:
  // The most channels a fallback hands on (more are refused).
  static constexpr int kMaxChannels = 8;

  virtual ~FallbackStream() = default;
  // Up to `frames` interleaved frames into `out` (room for frames x kMaxChannels), in the
  // channel order of WAV files; `channels` and `rate` are those of what was read (a chained
  // Ogg file may change them). 0 at the end of the file, negative on a failed read.
  virtual long read(float* out, long frames, int& channels, int& rate) = 0;
  // The next read starts at `frame` of the file's own rate.
  virtual bool seek(std::int64_t frame) = 0;
};

// Opens `file` (read from its start) with the decoder `kind`; null if that decoder refuses it.
std::unique_ptr<FallbackStream> openFallbackStream(SongDecoderKind kind, SongFile& file);

// The decoders worth trying on a file FFmpeg refused, judged from its first bytes, in order;
// none for MP3 (a name ending .mp3, or an ID3 tag or frame header at the start).
std::vector<SongDecoderKind> fallbackKindsFor(const std::string& head, AudioType type);

}  // namespace orbitone
