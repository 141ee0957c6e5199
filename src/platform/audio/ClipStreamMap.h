#pragma once
// Where a long file's sound lies, learnt while the file was counted at load: marks that tie
// packets of the file to the sample frames they decode to, so a reader can start anywhere and
// land on an exact frame without decoding from the start.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioType.h"
#include "platform/audio/SongDecoderKind.h"

namespace orbitone {

struct ClipStreamMap {
  // A packet that no earlier packet shares a byte position with.
  struct Mark {
    std::int64_t position = -1;   // byte offset of the packet in the file
    std::int64_t timestamp = -1;  // its presentation time in the stream's time base
    std::int64_t frame = 0;       // output frames decoded before it
  };
  // One mark per this many audio packets: a few seconds of MP3 at most, so a seek decodes
  // little it throws away, and the marks of a 3-hour file take well under a megabyte.
  static constexpr int kPacketsPerMark = 32;

  std::string path;
  AudioType type = AudioType::Unknown;
  // A fallback decoder seeks to any frame itself: its clips have no marks.
  SongDecoderKind decoder = SongDecoderKind::FFmpeg;
  std::vector<Mark> marks;  // in file order
};

}  // namespace orbitone
