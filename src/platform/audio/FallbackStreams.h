#pragma once
// The fallback decoders, one file each; reached through openFallbackStream.
#include <memory>

#include "platform/audio/FallbackStream.h"

namespace orbitone {

std::unique_ptr<FallbackStream> openVorbisStream(SongFile& file);
std::unique_ptr<FallbackStream> openOpusStream(SongFile& file);
// Refuses what libsndfile reads as MP3 (FFmpeg's to read).
std::unique_ptr<FallbackStream> openSndfileStream(SongFile& file);

// Vorbis and Opus order channels as L C R ...; WAV files (and the downmix) as L R C ...
void reorderVorbisChannels(float* frames, long count, int channels);

}  // namespace orbitone
