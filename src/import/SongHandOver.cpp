#include "import/SongHandOver.h"

#include <exception>
#include <filesystem>

#include "import/ImportSummary.h"
#include "platform/core/Log.h"
#include "player/Script.h"

namespace orbitone {

std::size_t handSongsOver(Script& script, const ScanResult& result, bool reportSkipped) {
  for (const std::string& path : result.missing)
    logWarning("Not added: ", path.empty() ? std::string("(an empty path)") : path,
               " does not exist");
  for (const ScanRefusal& refusal : result.refused)
    logWarning("Not added: ", refusal.text(refusal.path));
  for (const std::string& warning : result.warnings) logWarning(warning, " (passed over)");
  if (reportSkipped)
    for (const std::string& path : result.skipped)
      logWarning("Not added: ", path, " is not an audio file");
  NotAdded refused;
  for (const std::string& path : result.missing) refused.missing.push_back(path);
  if (reportSkipped) refused.notAudio = result.skipped;
  for (const ScanRefusal& refusal : result.refused)
    refused.unusable.push_back(
        refusal.text(std::filesystem::path(refusal.path).filename().string()));
  std::size_t taken = 0;
  for (const std::string& song : result.songs) {
    const int before = script._currentPlayList.TotalSongs();
    script.AddSong(song);
    if (script._currentPlayList.TotalSongs() > before)
      ++taken;
    else if (song.find_first_of("\r\n") == std::string::npos)
      refused.sameName.push_back(std::filesystem::path(song).filename().string());
  }
  if (!refused.empty()) logWarning(notAddedSummary(refused));
  return taken;
}

void savePlaylistReported(Script& script) {
  try {
    script.SavePlaylist();
  } catch (const std::exception& e) {
    logError("The playlist could not be saved: ", e.what());
  }
}

}  // namespace orbitone
