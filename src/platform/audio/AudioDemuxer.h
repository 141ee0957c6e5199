#pragma once
// The container reader forced for a song's type, shared by the decoder and the probe so the two
// read a file the same way.
#include "platform/audio/AudioType.h"

struct AVInputFormat;

namespace orbitone {

// The reader for `type`, or nullptr to let the library read the file by its content.
const AVInputFormat* demuxerFor(AudioType type);

}  // namespace orbitone
