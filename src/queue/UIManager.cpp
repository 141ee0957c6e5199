/*
 * Draws the clip queue player's screen from the state MusicManager holds, and turns clicks and
 * slider moves back into changes of that state. Each frame reads the clip and position from the
 * queue source and the volume and pause flag from the manager, so nothing has to announce a
 * change. List items are the exception: they are built and destroyed as clips come and go, and a
 * map from clip to item must stay in step with the manager's clips, paths and index. The volume
 * panel closes itself through a delayed call that each new showing restarts.
 */
#include "queue/UIManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/TimeText.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"

namespace orbitone {

namespace {

constexpr double kVolumePanelSeconds = 5.0;
constexpr double kPanelVolumeSeconds = 10.0;
// A list that already holds this many items grows (and shrinks) its content area with each.
constexpr std::size_t kItemsBeforeGrowing = 5;

// Null when any link of the chain is missing, so a source in hand also proves that the manager is
// there.
AudioSource* queueSourceOf(const MusicManager* manager) {
  return manager && manager->audioManager ? manager->audioManager->audioSource : nullptr;
}

void setText(Label* label, std::string text) {
  if (label) label->setText(std::move(text));
}

// Up is positive y, so a negative `by` raises the item; closing the gap after a removal relies on
// that.
void moveDown(SceneObject* item, float by) {
  if (!item) return;
  glm::vec3 p = item->localPosition();
  p.y -= by;
  item->setLocalPosition(p);
}

}  // namespace

// Part seconds are cut, not rounded up: 75.9 gives "1:15".
std::string UIManager::FloatToTime(float seconds) {
  return FormatTimeText(seconds);
}

void UIManager::onSetUp() {
  setText(title, "Nothing to play");
  setText(TimeNow, "0:00");
  setText(TimeThen, "0.00");
  if (durationBar) durationBar->setValueWithoutNotify(0.0f);
  if (volumePanel) volumeBar = volumePanel->componentInTree<Slider>();
}

void UIManager::onFrame() {
  // The open panel shows the volume with or without a clip: the steps change it either way.
  if (musicManager && volumeBar && volumePanel && volumePanel->activeInTree())
    volumeBar->setValueWithoutNotify(musicManager->volume);
  AudioSource* source = queueSourceOf(musicManager);
  if (!source || !source->hasClip()) {
    setText(title, "Press ADD MUSIC");
    setText(TimeNow, "0:00");
    setText(TimeThen, "0.00");
    if (durationBar) durationBar->setValueWithoutNotify(0.0f);
    // No clip is current, so no item is lit.
    for (const auto& [clip, item] : playlistMusicDict)
      if (Image* lit = item->componentInTree<Image>()) lit->setEnabled(false);
    return;
  }
  const ClipRef& clip = source->clip();
  nowDuration = source->time();
  fullDuration = static_cast<float>(clip->lengthSeconds());
  setText(title, clip->name());
  // The bar only shows the position here: a change from the frame is not a user's seek.
  if (durationBar) {
    durationBar->setMaxValue(fullDuration);
    durationBar->setValueWithoutNotify(nowDuration);
  }
  setText(TimeNow, FloatToTime(nowDuration));
  setText(TimeThen, FloatToTime(fullDuration));
  // Sprite 0 shows while paused, sprite 1 while playing.
  if (playPauseImage) playPauseImage->setSprite(playPause[musicManager->pause ? 0 : 1]);
  for (const ClipRef& queued : musicManager->musics) {
    const auto found = playlistMusicDict.find(queued);
    if (found == playlistMusicDict.end()) continue;
    if (Image* lit = found->second->componentInTree<Image>()) lit->setEnabled(queued == clip);
  }
}

void UIManager::AddMusic(const ClipRef& clip) {
  if (!clip || !playlistMusicPrefab || !playlistContent || !musicManager) return;
  if (playlistMusicDict.count(clip)) return;  // one item per clip
  SceneObject* item = runtime().clone(*playlistMusicPrefab, playlistContent);
  if (playlistMusicDict.size() >= kItemsBeforeGrowing) playlistContentHeight += kItemSpacing;

  // Labels and buttons are told apart only by their order in the prefab: name then length, play
  // then remove.
  const std::vector<Label*> labels = item->componentsInTree<Label>();
  if (labels.size() > 0) labels[0]->setText(clip->name());
  if (labels.size() > 1) labels[1]->setText(FloatToTime(static_cast<float>(clip->lengthSeconds())));
  const std::vector<Button*> buttons = item->componentsInTree<Button>();
  // The item may outlive this screen's components; its buttons check first.
  std::weak_ptr<const bool> alive = _alive;
  // The handlers hold the clip rather than its index, because a removal shifts the index of the
  // clips after it.
  if (buttons.size() > 0)
    buttons[0]->addClickHandler([this, alive, clip] {
      if (!alive.expired() && musicManager) musicManager->PlayQueued(clip);
    });
  if (buttons.size() > 1)
    buttons[1]->addClickHandler([this, alive, clip] {
      if (!alive.expired()) RemoveMusic(clip);
    });

  // The count is read before this item enters the map: with three items present, the new one goes
  // three spacings below the prefab's own place.
  moveDown(item, kItemSpacing * static_cast<float>(playlistMusicDict.size()));
  item->setLocalScale(glm::vec3(1.0f));
  playlistMusicDict[clip] = item;
}

void UIManager::RemoveMusic(ClipRef clip) {
  if (!musicManager) return;
  std::vector<ClipRef>& musics = musicManager->musics;
  const auto found = std::find(musics.begin(), musics.end(), clip);
  if (found == musics.end()) return;
  const int index = static_cast<int>(found - musics.begin());

  MovePlaylistMusic(index);
  const auto item = playlistMusicDict.find(clip);
  // The frame update reaches through the map's items, so the destroyed one must also leave the map
  // before this call ends.
  if (item != playlistMusicDict.end()) runtime().destroy(item->second);

  musics.erase(musics.begin() + index);
  std::vector<std::string>& paths = musicManager->musicPathList;
  // The path list can be shorter than the clip list, when clips came without paths.
  if (index < static_cast<int>(paths.size())) paths.erase(paths.begin() + index);
  if (item != playlistMusicDict.end()) playlistMusicDict.erase(item);
  // Keeps the index on the same clip when an earlier one goes: on 3, removing 0 gives 2. Removing
  // the current clip 2 gives 1, and PlayNext then steps to 2, where the following clip now sits.
  if (musicManager->musicIndex >= index) --musicManager->musicIndex;
  musicManager->QueueChanged();

  AudioSource* source = queueSourceOf(musicManager);
  if (source && source->clip() == clip) {
    // PlayNext puts nothing on the source when the queue is empty or has run out with looping off,
    // so the removed clip must be taken off here.
    source->setClip(nullptr);
    musicManager->PlayNext();
  }
}

void UIManager::MovePlaylistMusic(int index) {
  if (playlistMusicDict.size() >= kItemsBeforeGrowing) playlistContentHeight -= kItemSpacing;
  const std::vector<ClipRef>& musics = musicManager->musics;
  // Starts at the removed clip's own item; moving it is harmless, as the caller destroys it next.
  for (std::size_t i = static_cast<std::size_t>(index); i < musics.size(); ++i) {
    const auto found = playlistMusicDict.find(musics[i]);
    if (found != playlistMusicDict.end()) moveDown(found->second, -kItemSpacing);
  }
}

void UIManager::SetDuration(Slider& slider) {
  AudioSource* source = queueSourceOf(musicManager);
  if (!source || !source->hasClip()) return;
  // A seek to the very end is ignored: in a 180 second clip 179 is taken, 180 is not. A position
  // at the full length would count as the clip's end in the manager's frame update.
  if (source->clip()->lengthSeconds() > slider.value()) source->setTime(slider.value());
}

void UIManager::SetVolume(Slider& slider) {
  // Stored as 0 to 100 points, unclamped; the manager divides by 100 for the source, so 45 plays
  // at 0.45.
  if (musicManager) musicManager->volume = slider.value();
  ShowVolumeControl();
}

void UIManager::VolumeControl() {
  if (volumePanel && volumePanel->ownActive())
    HideVolumeControl();
  else
    ShowVolumeControl();
}

void UIManager::ShowVolumeControl() {
  // Without this, an earlier countdown would close the panel too soon: shown at 0 and again at 3
  // seconds, it must close at 8, not 5.
  cancelCalls("HideVolumeControl");
  if (volumePanel) volumePanel->setActive(true);
  callLater("HideVolumeControl", kVolumePanelSeconds, [this] { HideVolumeControl(); });
}

void UIManager::HideVolumeControl() {
  cancelCalls("HideVolumeControl");
  if (volumePanel) volumePanel->setActive(false);
}

void UIManager::LoadingScreen(bool enable) {
  if (loadingScreen) loadingScreen->setActive(enable);
}

void showVOLUME::onSetUp() {
  if (VolumePanel) VolumePanel->setActive(false);
}

void showVOLUME::ShowPanelVolume() {
  startRoutine(ShowForAWhile());
}

Routine showVOLUME::ShowForAWhile() {
  if (VolumePanel) VolumePanel->setActive(true);
  // Suspends only this routine, so frames go on meanwhile; the pointer is tested again afterwards
  // because it may have changed during the wait.
  co_await waitSeconds(kPanelVolumeSeconds);
  if (VolumePanel) VolumePanel->setActive(false);
}

}  // namespace orbitone
