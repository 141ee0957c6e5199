#pragma once
// The cover of every song the app has been shown, found and shrunk on a thread of its own (the
// frame loop never opens a file for it): the picture inside the song's file, else the cover
// image in its folder. Songs of one album share one picture, kept once. Each picture is also
// written to the cache folder, where the desktop's media controls can read it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/PathWorker.h"
#include "platform/media/CoverPicture.h"

namespace orbitone {

struct SongCover {
  std::uint64_t id = 0;                        // the same for the same picture; 0 for none
  std::shared_ptr<const RgbaPicture> picture;  // null when the song has no cover
  std::string file;                            // the picture in the cache folder; may be ""
  std::string source;                          // "embedded" or the folder image's path
};

class CoverLibrary {
 public:
  static CoverLibrary& shared();
  // "$XDG_CACHE_HOME/orbitone/covers" (or "~/.cache/orbitone/covers").
  static std::string cacheFolder();
  // The longest side of the pictures kept, in pixels.
  static constexpr int kPictureSide = 160;

  CoverLibrary();
  ~CoverLibrary();
  CoverLibrary(const CoverLibrary&) = delete;
  CoverLibrary& operator=(const CoverLibrary&) = delete;

  // Main thread. The song's cover once looked for (a null picture when it has none); nullptr
  // until then, the path being queued the first time it is asked for.
  const SongCover* find(const std::string& songPath);
  // Main thread, once per frame: takes what the reader has finished. True when anything new.
  bool collect();
  // Waits until every path asked for so far has been looked at (tests).
  void waitUntilIdle();

 private:
  SongCover look(const std::string& songPath);

  std::unordered_map<std::string, SongCover> known_;  // main thread
  std::unordered_map<std::string, bool> asked_;       // main thread

  // The reader's own: pictures already decoded, by id.
  std::unordered_map<std::uint64_t, std::shared_ptr<const RgbaPicture>> decoded_;

  PathWorker<SongCover> reader_;  // last: its thread uses decoded_
};

}  // namespace orbitone
