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
  if (tags->durationSeconds > 0.0)
    text += "  " + FormatTimeText(static_cast<float>(tags->durationSeconds));
  return text;
}

std::string SongTagLabels::nowPlayingText(const AudioTags* tags, const std::string& fileName) {
  if (!tags) return fileName;
  std::string text = songDisplayText(*tags, fileName);
  if (!tags->title.empty() && !tags->album.empty()) text += " (" + tags->album + ")";
  return text;
}

void SongTagLabels::onLateFrame() {
  if (!player) return;
  TagLibrary& tags = library ? *library : TagLibrary::shared();
  tags.collect();
  const auto& songs = player->_currentPlayList._songs;
  const void* first = songs.empty() ? nullptr : songs.front().get();
  // The list is relabelled only when it or the tags changed, never as a matter of course.
  if (tags.version() != seenVersion_ || songs.size() != seenCount_ || first != seenFirst_) {
    seenVersion_ = tags.version();
    seenCount_ = songs.size();
    seenFirst_ = first;
    relabelEntries();
  }
  Label* now = player->CurrentSongText;
  const int index = player->_currentIndex;
  if (!now || index < 0 || index >= static_cast<int>(songs.size())) return;
  const SongRef& song = songs[static_cast<std::size_t>(index)];
  // The controller writes the clip's name each frame; it is replaced only while that is the
  // current song's file name, so a clip still loading keeps its own text.
  if (now->text() != song->GetName()) return;
  const std::string text = nowPlayingText(tags.find(song->GetSavePath()), song->GetName());
  if (text != now->text()) now->setText(text);
}

void SongTagLabels::relabelEntries() {
  TagLibrary& tags = library ? *library : TagLibrary::shared();
  const auto& songs = player->_currentPlayList._songs;
  const auto& entries = player->_songsList;
  for (std::size_t i = 0; i < songs.size() && i < entries.size(); ++i) {
    SceneObject* entry = entries[i];
    if (!entry) continue;
    Label* label = entry->componentInTree<Label>();
    if (!label) continue;
    const std::string text = entryText(tags.find(songs[i]->GetSavePath()), songs[i]->GetName());
    if (label->text() != text) label->setText(text);
  }
}

}  // namespace orbitone
