/*
 * Logs what a scan could not use, then adds its songs to the script one by one; saving is a
 * separate call, so a batch needs only one.
 */
#include "import/SongHandOver.h"

#include <exception>

#include "platform/core/Log.h"
#include "player/Script.h"

namespace orbitone {

std::size_t handSongsOver(Script& script, const ScanResult& result, bool reportSkipped) {
  for (const std::string& path : result.missing)
    logWarning("Not added: ", path.empty() ? std::string("(an empty path)") : path,
               " does not exist");
  for (const std::string& warning : result.warnings) logWarning(warning, " (passed over)");
  if (reportSkipped)
    for (const std::string& path : result.skipped)
      logWarning("Not added: ", path, " is not an audio file");
  for (const std::string& song : result.songs) script.AddSong(song);
  // Counts the songs passed to AddSong, whatever it did with them.
  return result.songs.size();
}

void savePlaylistReported(Script& script) {
  try {
    script.SavePlaylist();
  } catch (const std::exception& e) {
    logError("The playlist could not be saved: ", e.what());
  }
}

}  // namespace orbitone
