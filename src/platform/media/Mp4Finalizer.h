#pragma once
// Rewrites a fragmented MP4 as a plain one with the index in front (stream copy, no re-encode).
#include <string>

#include "platform/media/EncodingSink.h"

namespace orbitone {

// Copies every packet of `fragmented` into `output`. The fragmented file starts its sound at zero
// including the encoder's `audioPrimingSamples`; the plain file moves them before zero, where its
// edit list tells players to skip them. Throws MediaError on failure; `output` is then removed.
void rewriteAsPlainMp4(const std::string& fragmented, const std::string& output,
                       int audioPrimingSamples, const MediaTags& tags = {});

}  // namespace orbitone
