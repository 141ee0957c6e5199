#include "player/ShuffleRound.h"

namespace orbitone {

namespace {

constexpr std::size_t kHistoryKept = 1000;

}  // namespace

ShuffleRound::ShuffleRound() : random_(std::random_device{}()) {}

SongRef ShuffleRound::next(const std::vector<SongRef>& songs, const SongRef& current) {
  if (songs.empty()) return nullptr;
  std::vector<const SongRef*> left;
  for (const SongRef& song : songs)
    if (song != current && !played_.count(song->GetName())) left.push_back(&song);
  if (left.empty()) {
    // A new round: everything but the song just heard.
    played_.clear();
    if (current) played_.insert(current->GetName());
    for (const SongRef& song : songs)
      if (song != current) left.push_back(&song);
  }
  if (left.empty()) return current;  // a list of one song
  std::uniform_int_distribution<std::size_t> pick(0, left.size() - 1);
  return *left[pick(random_)];
}

SongRef ShuffleRound::previous(const std::vector<SongRef>& songs) {
  while (history_.size() > 1) {
    history_.pop_back();
    for (const SongRef& song : songs)
      if (song->GetName() == history_.back()) {
        // Played again from here, it must not be recorded a second time.
        history_.pop_back();
        return song;
      }
  }
  return nullptr;
}

void ShuffleRound::played(const SongRef& song) {
  if (!song) return;
  played_.insert(song->GetName());
  if (history_.empty() || history_.back() != song->GetName()) history_.push_back(song->GetName());
  if (history_.size() > kHistoryKept) history_.erase(history_.begin());
}

void ShuffleRound::restart() {
  played_.clear();
  history_.clear();
}

}  // namespace orbitone
