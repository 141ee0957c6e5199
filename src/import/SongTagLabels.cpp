/*
 * Each late frame, takes in newly read tags and rewrites the entry labels and the now-playing line
 * from them. The controller is held as a plain pointer beside a weak flag, and onLateFrame tests
 * both before using it. The seen values decide whether the entries are gone through again; rawNow_
 * and shownNow_ keep the controller's text apart from the text put in its place.
 */
#include "import/SongTagLabels.h"

#include "import/TagLibrary.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "player/TimeText.h"

namespace orbitone {

std::string SongTagLabels::entryText(const AudioTags* tags, const std::string& fileName) {
  if (!tags) return fileName;
  std::string text = songDisplayText(*tags, fileName);
  // A length of zero or less is left out rather than shown as a time.
  if (tags->durationSeconds > 0.0)
    text += "  " + FormatTimeText(static_cast<float>(tags->durationSeconds));
  return text;
}

std::string SongTagLabels::nowPlayingText(const AudioTags* tags, const std::string& fileName) {
  if (!tags) return fileName;
  std::string text = songDisplayText(*tags, fileName);
  // The album is added only beside a title from the tags.
  if (!tags->title.empty() && !tags->album.empty()) text += " (" + tags->album + ")";
  return text;
}

void SongTagLabels::follow(Script* controller) {
  player_ = controller;
  // An empty weak_ptr counts as expired, so following null stops the updates.
  playerAlive_ = controller ? controller->aliveFlag() : std::weak_ptr<const bool>();
}

TagLibrary* SongTagLabels::tagsInUse() const {
  // Reads through player_ when no library is set, so callers must have checked player_ first.
  return library ? library : player_->links.tags.get();
}

void SongTagLabels::onLateFrame() {
  if (!player_ || playerAlive_.expired()) return;
  Script* player = player_;
  TagLibrary* library = tagsInUse();
  if (!library) return;
  TagLibrary& tags = *library;
  // Comes before version() is read, so tags that arrive now reach the entries in this same frame.
  tags.collect();
  const auto& songs = player->_currentPlayList._songs;
  // Used purely as an address to compare: it shows a list of the same size that starts with a
  // different song.
  const void* first = songs.empty() ? nullptr : songs.front().get();
  // The list is relabelled only when it or the tags changed, never as a matter of course.
  if (tags.version() != seenVersion_ || songs.size() != seenCount_ || first != seenFirst_) {
    seenVersion_ = tags.version();
    seenCount_ = songs.size();
    seenFirst_ = first;
    relabelEntries();
  }
  // The controller writes the playing clip's name (its file name) each frame; it is shown as
  // that song's tags. Names are unique in the list, so the name finds the song.
  Label* now = player->CurrentSongText;
  if (!now || now->text().empty() || now->text() == shownNow_) return;
  // If the controller writes "a.mp3" again in the next frame, it equals rawNow_, and shownNow_ is
  // reused without searching the list.
  if (now->text() != rawNow_ || tags.version() != nowVersion_) {
    rawNow_ = now->text();
    nowVersion_ = tags.version();
    // A name that matches no song is shown as it is.
    shownNow_ = rawNow_;
    for (const SongRef& song : songs)
      if (song->GetName() == rawNow_) {
        shownNow_ = nowPlayingText(tags.find(song->GetSavePath()), rawNow_);
        break;
      }
  }
  if (shownNow_ != now->text()) now->setText(shownNow_);
}

void SongTagLabels::relabelEntries() {
  Script* player = player_;
  TagLibrary& tags = *tagsInUse();
  const auto& songs = player->_currentPlayList._songs;
  const auto& entries = player->_songsList;
  // Song i belongs to entry i; the shorter of the two lists sets the limit.
  for (std::size_t i = 0; i < songs.size() && i < entries.size(); ++i) {
    const std::string& path = songs[i]->GetSavePath();
    // Done before the entry is looked at, so trouble is passed on even for a song whose entry or
    // label is missing.
    if (const std::string* trouble = tags.troubleOf(path)) player->noteSongTrouble(path, *trouble);
    SceneObject* entry = entries[i];
    if (!entry) continue;
    Label* label = entry->componentInTree<Label>();
    if (!label) continue;
    const std::string text = entryText(tags.find(path), songs[i]->GetName());
    if (label->text() != text) label->setText(text);
  }
}

}  // namespace orbitone
