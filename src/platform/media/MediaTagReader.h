#pragma once
// The title and artist a media file's tags give (ID3, MP4, Vorbis comments); empty when untagged
// or unreadable.
#include <string>

#include "platform/media/EncodingSink.h"

namespace orbitone {

MediaTags readMediaTags(const std::string& path);

}  // namespace orbitone
