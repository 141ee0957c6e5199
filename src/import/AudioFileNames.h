#pragma once
// The one list of the kinds of file the player reads. Every way of adding music takes songs by
// it: the browser's and the desktop chooser's filters, folder searches, drops, files named on
// the command line or handed over by the desktop, and the desktop entry's types (data/).
#include <string>
#include <string_view>
#include <vector>

namespace orbitone {

struct AudioKind {
  const char* name;                     // "FLAC", as a filter or a table shows it
  std::vector<std::string> extensions;  // lower case with the dot
  std::vector<std::string> mediaTypes;  // the desktop's MIME types for it
};

// Every kind of sound file the decoder reads, by name.
const std::vector<AudioKind>& audioKinds();
// The extensions of every kind above, in order.
const std::vector<std::string>& audioExtensions();
// ".m3u", ".m3u8", ".pls": lists of songs, taken as the songs they name.
const std::vector<std::string>& playlistExtensions();
// audioExtensions() followed by playlistExtensions(): what a dialog offers as "All audio".
const std::vector<std::string>& audioAndPlaylistExtensions();

// By the name alone, in any letter case.
bool isAudioFileName(std::string_view path);
bool isPlaylistFileName(std::string_view path);

// A file whose name does not tell (no extension): read by its content. Opens the file and
// decodes a little of its sound, so it is for the odd file, not every file of a folder.
bool holdsReadableAudio(const std::string& path);

}  // namespace orbitone
