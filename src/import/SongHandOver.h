#pragma once
// The last step of every import: what a search found goes to the player controller's
// AddSong in order, and what could not be used is said plainly in the log (and so in the
// window). Main thread only.
#include <string>

#include "import/FolderScan.h"

namespace orbitone {

class Script;

// Adds result.songs; reports missing paths, unreadable folders and (when `reportSkipped`)
// chosen files that are not audio files, each on its line, then one summary of everything not
// added and why. Returns the number of songs the list took.
std::size_t handSongsOver(Script& script, const ScanResult& result, bool reportSkipped);

// Script::SavePlaylist, with a failure to write reported instead of ending the frame loop.
void savePlaylistReported(Script& script);

}  // namespace orbitone
