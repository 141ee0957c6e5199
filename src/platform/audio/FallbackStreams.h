#pragma once
// The fallback decoders, one file each; reached through openFallbackStream.
#include <memory>

#include "platform/audio/FallbackStream.h"

namespace orbitone {

std::unique_ptr<FallbackStream> openVorbisStream(SongFile& file);
std::unique_ptr<FallbackStream> openOpusStream(SongFile& file);
// `mp3Only`: refuse anything libsndfile does not read as MPEG audio.
std::unique_ptr<FallbackStream> openSndfileStream(SongFile& file, bool mp3Only);

// Vorbis and Opus order channels as L C R ...; WAV files (and the downmix) as L R C ...
void reorderVorbisChannels(float* frames, long count, int channels);

}  // namespace orbitone
