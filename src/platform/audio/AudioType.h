#pragma once

namespace orbitone {

// The container a load request asks the decoder to expect. Unknown lets the decoder probe.
enum class AudioType { Unknown, MPEG, WAV, OGGVORBIS, AIFF };

}  // namespace orbitone
