#pragma once

namespace orbitone {

// The library that decodes a song: FFmpeg, or a fallback for files FFmpeg refuses.
enum class SongDecoderKind { FFmpeg, Vorbis, Opus, Sndfile };

const char* songDecoderName(SongDecoderKind kind);

}  // namespace orbitone
