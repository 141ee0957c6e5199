#pragma once
// The tags of every song the app has been shown, read on a thread of their own so a list of
// thousands fills without holding up a frame. Ask for a path; its tags arrive a little later.
// The same look finds songs that cannot play (gone, or no sound that decodes), so the list can
// mark them before anyone picks them.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioTags.h"
#include "platform/core/PathWorker.h"

namespace orbitone {

class TagLibrary {
 public:
  TagLibrary();
  ~TagLibrary();
  TagLibrary(const TagLibrary&) = delete;
  TagLibrary& operator=(const TagLibrary&) = delete;

  // Main thread. The tags once read (empty fields for a file that could not be read);
  // nullptr until then, the path being queued the first time it is asked for.
  const AudioTags* find(const std::string& path);
  // Main thread. Why the song at `path` cannot play ("The file is gone"), once it has been
  // read and found so; nullptr otherwise.
  const std::string* troubleOf(const std::string& path) const;
  // Main thread, once per frame: takes what the reader has finished. True when anything new
  // arrived.
  bool collect();
  // Increases whenever collect() brings something new.
  std::uint64_t version() const { return version_; }
  // Waits until every path asked for so far has been read (tests, benchmarks).
  void waitUntilIdle();

 private:
  struct Read {
    AudioTags tags;
    std::string trouble;
  };
  static Read read(const std::string& path);

  std::unordered_map<std::string, AudioTags> known_;      // main thread
  std::unordered_map<std::string, std::string> trouble_;  // main thread
  std::unordered_map<std::string, bool> asked_;           // main thread
  std::uint64_t version_ = 0;
  PathWorker<Read> reader_;
};

}  // namespace orbitone
