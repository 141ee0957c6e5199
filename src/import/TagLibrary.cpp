/*
 * Keeps tags and troubles by path, read in the background. find() queues an unknown path, the
 * worker runs read() on it, and collect() moves the results into the maps and raises the version.
 * read() is static and touches none of the maps, which is why they need no lock.
 */
#include "import/TagLibrary.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioProbe.h"
#include "platform/storage/FileSystem.h"
#include "player/SongTrouble.h"

namespace orbitone {

TagLibrary::TagLibrary() : reader_(&TagLibrary::read) {}

TagLibrary::~TagLibrary() = default;

const AudioTags* TagLibrary::find(const std::string& path) {
  // Entries are never erased and unordered_map doesn't move them when it grows, so the pointer
  // stays good while the library lives.
  if (auto it = known_.find(path); it != known_.end()) return &it->second;
  // asked_ is never cleared, so a path is read once, even if its file changes later.
  if (asked_.emplace(path, true).second) reader_.ask(path);
  return nullptr;
}

const std::string* TagLibrary::troubleOf(const std::string& path) const {
  const auto it = trouble_.find(path);
  return it == trouble_.end() ? nullptr : &it->second;
}

bool TagLibrary::collect() {
  auto finished = reader_.take();
  if (finished.empty()) return false;
  for (auto& [path, read] : finished) {
    if (!read.trouble.empty()) trouble_[path] = std::move(read.trouble);
    // Stored for troubled files too, so find() stops returning null for them.
    known_[path] = std::move(read.tags);
  }
  ++version_;
  return true;
}

void TagLibrary::waitUntilIdle() {
  // Only waits; the results still need a collect() to become visible.
  reader_.waitUntilIdle();
}

TagLibrary::Read TagLibrary::read(const std::string& path) {
  Read read;
  if (std::optional<AudioTags> tags = readAudioTags(path)) {
    read.tags = std::move(*tags);
    // Headers that read well can still hold sound that does not decode.
    if (!probeAudioFile(path, audioTypeForName(fs::fileName(path))).readable)
      read.trouble = kSongHoldsNoAudio;
  } else {
    read.trouble = plainSongTrouble(path);
  }
  return read;
}

}  // namespace orbitone
