/*
 * Passes the found songs to Script::AddSong one at a time and reports whatever stayed out. Entries
 * the search refused are logged first, each with its full path, and also gathered in a NotAdded.
 * The summary has to wait until the songs have been tried, because that loop adds the same-name
 * refusals to it. Saving the playlist is a separate call.
 */
#include "import/SongHandOver.h"

#include <exception>
#include <filesystem>
#include <unordered_map>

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
  // The summary names the file alone, where the log line above gave the whole path.
  for (const ScanRefusal& refusal : result.refused)
    refused.unusable.push_back(
        refusal.text(std::filesystem::path(refusal.path).filename().string()));
  std::size_t taken = 0;
  std::size_t listedAlready = 0;
  // The listed songs' paths by name, made at the first refusal: a song that is in the list
  // already (the same file, added again) has lost nothing and is not reported as refused.
  std::unordered_map<std::string, std::string> listedPaths;
  for (const std::string& song : result.songs) {
    // Whether AddSong took the song is read from the list's count, so the count must be fetched
    // anew before each call.
    const int before = script._currentPlayList.TotalSongs();
    script.AddSong(song);
    if (script._currentPlayList.TotalSongs() > before) {
      ++taken;
      continue;
    }
    if (song.find_first_of("\r\n") != std::string::npos) continue;
    if (listedPaths.empty())
      for (const SongRef& listed : script._currentPlayList._songs)
        listedPaths.emplace(listed->GetName(), listed->GetSavePath());
    const std::string name = std::filesystem::path(song).filename().string();
    const auto same = listedPaths.find(name);
    // With /a/x.mp3 listed, adding /a/x.mp3 again counts as listed already, while /b/x.mp3 is
    // reported under sameName.
    if (same != listedPaths.end() && same->second == song)
      ++listedAlready;
    else
      refused.sameName.push_back(name);
  }
  if (listedAlready > 0) logInfo(listedAlready, " of the songs are in the list already");
  if (!refused.empty()) logWarning(notAddedSummary(refused));
  return taken;
}

// The exception ends here as a log line, so the caller isn't told that the save failed.
void savePlaylistReported(Script& script) {
  try {
    script.SavePlaylist();
  } catch (const std::exception& e) {
    logError("The playlist could not be saved: ", e.what());
  }
}

}  // namespace orbitone
