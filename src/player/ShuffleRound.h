#pragma once
// Shuffled play: each song of the list once, in a random order, before any comes again; and a
// way back through the songs played. Songs are known by their names, which the list keeps
// unique, so deleting, adding or sorting songs leaves the round sound.
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "player/Song.h"

namespace orbitone {

class ShuffleRound {
 public:
  ShuffleRound();

  // A song of `songs` not played in this round, other than `current` when there is a choice;
  // a new round starts when every song has played. Null for an empty list.
  SongRef next(const std::vector<SongRef>& songs, const SongRef& current);
  // The song played before the current one that is still in `songs`, or null; it becomes the
  // current one of the way back.
  SongRef previous(const std::vector<SongRef>& songs);
  // A song began to play.
  void played(const SongRef& song);
  // Forgets the round and the way back (shuffle turned on again, the list cleared).
  void restart();
  void seed(unsigned value) { random_.seed(value); }

 private:
  std::unordered_set<std::string> played_;
  std::vector<std::string> history_;
  std::mt19937 random_;
};

}  // namespace orbitone
