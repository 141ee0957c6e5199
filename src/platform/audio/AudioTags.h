#pragma once
// What a song file says about itself: title, artist, album and length, read from its headers
// and tags without decoding any audio.
#include <optional>
#include <string>

namespace orbitone {

struct AudioTags {
  std::string title;
  std::string artist;
  std::string album;
  double durationSeconds = 0.0;  // 0 when the file does not say
  int disc = 0;                  // the disc and track numbers ("3/12" reads 3); 0 when none
  int track = 0;
};

// Nothing when the file cannot be opened as audio. A name ending in ".mp3" is read as MPEG
// audio, as the player reads it; any other name by its content.
std::optional<AudioTags> readAudioTags(const std::string& path);

// "Title - Artist", the title alone, or `fallback` (the file name) when the title is missing.
std::string songDisplayText(const AudioTags& tags, const std::string& fallback);

}  // namespace orbitone
