/*
 * Picks which fallback decoders to try from a song's first bytes, opens one of them by kind, and
 * puts decoded frames into WAV channel order. The kinds come back as an ordered list, and
 * openFallbackStream gives null for a decoder that refuses the file, so a caller can move on to
 * the next kind.
 */
#include "platform/audio/FallbackStream.h"

#include "platform/audio/FallbackStreams.h"

namespace orbitone {

const char* songDecoderName(SongDecoderKind kind) {
  switch (kind) {
    case SongDecoderKind::FFmpeg:
      return "FFmpeg";
    case SongDecoderKind::Vorbis:
      return "libvorbisfile";
    case SongDecoderKind::Opus:
      return "libopusfile";
    case SongDecoderKind::Sndfile:
      return "libsndfile";
  }
  return "?";
}

std::unique_ptr<FallbackStream> openFallbackStream(SongDecoderKind kind, SongFile& file) {
  switch (kind) {
    case SongDecoderKind::Vorbis:
      return openVorbisStream(file);
    case SongDecoderKind::Opus:
      return openOpusStream(file);
    case SongDecoderKind::Sndfile:
      return openSndfileStream(file);
    case SongDecoderKind::FFmpeg:
      // FFmpeg is not a fallback, so it ends in the same null as a refusal.
      break;
  }
  return nullptr;
}

std::vector<SongDecoderKind> fallbackKindsFor(const std::string& head, AudioType type) {
  // MP3 stays FFmpeg's: libsndfile's MP3 reader would find no more in a file FFmpeg refuses,
  // and its library prints its complaints straight to the terminal.
  const bool mpegStart = head.rfind("ID3", 0) == 0 ||
                         (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xff &&
                          (static_cast<unsigned char>(head[1]) & 0xe0) == 0xe0);
  // The frame header test wants eleven set bits: 0xff 0xfb passes, since 0xfb & 0xe0 is 0xe0. An
  // empty head matches nothing and goes on to libsndfile unless the type is MPEG.
  if (type == AudioType::MPEG || mpegStart) return {};
  // "OggS" names only the container, not the codec inside, so more than one decoder is worth a
  // try.
  if (head.rfind("OggS", 0) == 0)
    return {SongDecoderKind::Vorbis, SongDecoderKind::Opus, SongDecoderKind::Sndfile};
  return {SongDecoderKind::Sndfile};
}

void reorderVorbisChannels(float* frames, long count, int channels) {
  // Where each WAV-order channel sits in Vorbis order (which Opus shares), for 3 to 8 channels.
  static constexpr int kFrom[9][8] = {{},
                                      {0},
                                      {0, 1},
                                      {0, 2, 1},
                                      {0, 1, 2, 3},
                                      {0, 2, 1, 3, 4},
                                      {0, 2, 1, 5, 3, 4},
                                      {0, 2, 1, 6, 5, 3, 4},
                                      {0, 2, 1, 7, 5, 6, 3, 4}};
  // Mono and stereo are the same in both orders, and the table has no row past eight channels.
  if (channels < 3 || channels > FallbackStream::kMaxChannels) return;
  float frame[FallbackStream::kMaxChannels];
  for (long i = 0; i < count; ++i) {
    float* at = frames + i * channels;
    // The frame is gathered aside first, because writing in place would overwrite samples still to
    // be moved. With six channels, L C R BL BR LFE becomes L R C LFE BL BR.
    for (int c = 0; c < channels; ++c) frame[c] = at[kFrom[channels][c]];
    for (int c = 0; c < channels; ++c) at[c] = frame[c];
  }
}

}  // namespace orbitone
