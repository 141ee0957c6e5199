/*
 * Draws the clip queue player anew each frame from the queue's own objects: UIManager supplies
 * labels, panels and list items, MusicManager the clips, the volume and the recording indicators.
 * Most clicks and drags go through presentButton and presentSlider to the existing widgets, while
 * "Add the current song" calls Script directly. draw lays out the player and then calls drawList
 * and drawRecording, which share its panel. The one thing remembered between frames is
 * scrolledTo_, the clip the list last scrolled to.
 */
#include "window/WindowQueuePanel.h"

#include <imgui.h>

#include "import/TagLibrary.h"
#include "platform/audio/AudioTags.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/WidgetPresenter.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "queue/UIManager.h"
#include "screen/Screen.h"

namespace orbitone {

namespace {

bool shown(const SceneObject* object) {
  return object && object->activeInTree();
}

// The queue's recording indicators sit under a hidden holder: their own state is what counts.
bool on(const SceneObject* indicator) {
  return indicator && indicator->ownActive();
}

void presentPair(Button* a, Button* b) {
  presentButton(a);
  ImGui::SameLine();
  presentButton(b);
}

// What a clip's tags call it ("Title - Artist"), drawn without building a string each frame;
// false when the tags are not read yet or hold no title.
bool drawTaggedTitle(TagLibrary* library, const MusicManager& q, std::size_t index) {
  // The paths are a list of their own, matched to the clips by index, so the index is checked
  // against this list. A negative index cast to size_t becomes huge and fails the same test.
  if (!library || index >= q.musicPathList.size() || q.musicPathList[index].empty()) return false;
  const AudioTags* tags = library->find(q.musicPathList[index]);
  if (!tags || tags->title.empty()) return false;
  if (tags->artist.empty())
    ImGui::TextUnformatted(tags->title.c_str());
  else
    ImGui::Text("%s - %s", tags->title.c_str(), tags->artist.c_str());
  return true;
}

// The queue's length text reads "0.00" while nothing is cued (the control interface keeps that
// text); the window shows one time format everywhere.
const char* shownTime(const Label* label) {
  if (!label) return "0:00";
  const std::string& text = label->text();
  // The pointer is either a literal or the label's own text, so it is good only until that text
  // changes. Use it within the frame.
  return text == "0.00" ? "0:00" : text.c_str();
}

void presentEnabled(bool enabled, Button* button) {
  ImGui::BeginDisabled(!enabled);
  presentButton(button);
  ImGui::EndDisabled();
}

}  // namespace

WindowQueuePanel::WindowQueuePanel(Runtime& runtime, ScreenParts& parts)
    : runtime_(runtime), parts_(parts) {}

void WindowQueuePanel::draw() {
  UIManager* ui = parts_.queueScreen;
  MusicManager* q = parts_.queue;
  // Borrowed from the script's links for this frame; null simply means that titles come from the
  // labels instead of the tags.
  TagLibrary* library = parts_.script ? parts_.script->links.tags.get() : nullptr;
  if (!ui || !q) return;
  const QueueWidgets& w = parts_.queueWidgets;
  {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled(
        "A second player for short clips: queue songs to play them one after another, with a "
        "volume and recordings of their own. Starting it pauses the song player.");
    ImGui::PopTextWrapPos();
    const bool cued = !q->musics.empty();
    // The clip's tags are tried first; the queue's own title label stands in when nothing is cued
    // or the tags give no title.
    if (!cued || !drawTaggedTitle(library, *q, static_cast<std::size_t>(q->musicIndex)))
      presentLabel(ui->title);
    ImGui::BeginDisabled(!cued);
    presentSlider(w.duration, "queue-duration");
    ImGui::EndDisabled();
    ImGui::TextUnformatted(shownTime(ui->TimeNow));
    // Fetched before it is drawn because its width is needed to place it against the right edge.
    const char* total = shownTime(ui->TimeThen);
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(total).x);
    ImGui::TextUnformatted(total);

    // Previous and next need a second clip to go to, whereas play and the duration bar need just
    // one.
    const bool several = q->musics.size() > 1;
    presentEnabled(several, w.previous);
    ImGui::SameLine();
    ImGui::BeginDisabled(!cued);
    // In words: the play and pause pictures' glyphs are not in every font.
    presentButton(w.play, q->pause ? "Play" : "Pause");
    ImGui::EndDisabled();
    ImGui::SameLine();
    presentEnabled(several, w.next);

    presentButton(w.volume);
    ImGui::SameLine();
    // The queue's volume runs from 0 to 100, and each button is disabled at the end it cannot
    // pass.
    presentEnabled(q->volume > 0.0f, w.volumeDown);
    ImGui::SameLine();
    presentEnabled(q->volume < 100.0f, w.volumeUp);
    ImGui::SameLine();
    presentButton(w.mute);
    ImGui::SameLine();
    presentButton(w.showVolume);
    if (shown(ui->volumePanel)) presentSlider(w.volumeBar, "queue-volume");
    if (parts_.queueVolumeInfo && shown(parts_.queueVolumeInfo->VolumePanel))
      ImGui::Text("Queue volume: %.0f of 100", static_cast<double>(q->volume));
    if (shown(ui->loadingScreen)) ImGui::TextDisabled("Loading...");

    ImGui::Separator();
    drawList();
    ImGui::Separator();
    drawRecording();
  }
}

void WindowQueuePanel::drawList() {
  UIManager* ui = parts_.queueScreen;
  MusicManager* q = parts_.queue;
  TagLibrary* library = parts_.script ? parts_.script->links.tags.get() : nullptr;
  ImGui::TextDisabled("Queue");
  // Leaves 5.4 rows below the list for the add button and the recordings, but keeps the list at
  // least 80 pixels high. With rows of 24, 400 of room gives 270.4, while 150 gives 20.4 and so
  // 80.
  const float listHeight =
      ImGui::GetContentRegionAvail().y - 5.4f * ImGui::GetFrameHeightWithSpacing();
  ImGui::BeginChild("queue-list", ImVec2(0.0f, listHeight > 80.0f ? listHeight : 80.0f), true);
  // A click may remove a clip, so the list is walked by index over a copy of the clips.
  const std::vector<ClipRef> clips = q->musics;
  for (std::size_t index = 0; index < clips.size(); ++index) {
    const ClipRef& clip = clips[index];
    const auto found = ui->items().find(clip);
    // A clip whose item is absent or destroyed is skipped for this frame. The index still
    // advances, so it keeps matching the path list used for the tags.
    if (found == ui->items().end()) continue;
    SceneObject* item = found->second;
    if (!item || item->isDestroyed()) continue;
    // The item's parts are told apart by position: the first label is the title, the second the
    // dim text on the right, and the first two buttons are the row's pair. Reordering them in the
    // item changes this row.
    const std::vector<Label*> labels = item->componentsInTree<Label>();
    const std::vector<Button*> buttons = item->componentsInTree<Button>();
    // The first image in the item marks the current clip by being enabled.
    const Image* lit = item->componentInTree<Image>();
    const bool current = lit && lit->enabled();
    // The rows repeat the same button captions, so the item's address keeps their ImGui ids apart.
    ImGui::PushID(item);
    if (current) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.82f, 0.35f, 1.0f));
    if (!drawTaggedTitle(library, *q, index))
      ImGui::TextUnformatted(labels.size() > 0 ? labels[0]->text().c_str() : "");
    if (current) {
      // Popped before the text on the right, so the highlight covers the title alone.
      ImGui::PopStyleColor();
      // Scrolled into view when it becomes current, and left where the user scrolls after.
      if (clip.get() != scrolledTo_) {
        ImGui::SetScrollHereY();
        // Kept as an address to compare with, and not followed.
        scrolledTo_ = clip.get();
      }
    }
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - 150.0f);
    ImGui::TextDisabled("%s", labels.size() > 1 ? labels[1]->text().c_str() : "");
    ImGui::SameLine();
    if (buttons.size() > 1) presentPair(buttons[0], buttons[1]);
    ImGui::PopID();
  }
  if (clips.empty()) ImGui::TextDisabled("Nothing queued: add the current song below.");
  if (q->pendingFiles() > 0) ImGui::TextDisabled("Adding %zu...", q->pendingFiles());
  ImGui::EndChild();
  if (Script* s = parts_.script) {
    ImGui::BeginDisabled(s->_currentIndex < 0);
    // The index is tested again beside the click, so GetSong is not called with a negative index
    // whatever the disabled state does.
    if (ImGui::Button("Add the current song") && s->_currentIndex >= 0)
      s->AddToQueue(s->_currentPlayList.GetSong(s->_currentIndex));
    ImGui::EndDisabled();
  }
}

void WindowQueuePanel::drawRecording() {
  MusicManager* q = parts_.queue;
  const QueueWidgets& w = parts_.queueWidgets;
  // Without the video start button the whole section is left out, the sound row included.
  if (!w.videoStart) return;
  ImGui::TextDisabled("Record the queue");
  // Stop and cancel only while that recording runs (its indicator shows).
  presentButton(w.videoStart);
  ImGui::SameLine();
  // BeginDisabled and EndDisabled are both called unconditionally, so the pair stays balanced even
  // if a click between them changes the indicator.
  ImGui::BeginDisabled(!on(q->recording_Progress_Indicator));
  presentPair(w.videoStop, w.videoCancel);
  ImGui::EndDisabled();
  if (on(q->recording_Progress_Indicator)) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "recording");
  }
  // Both entries are read by index, so the row is drawn only for a list of exactly two.
  if (q->SaveAndShareButtons.size() == 2) {
    ImGui::SameLine();
    presentPair(q->SaveAndShareButtons[0], q->SaveAndShareButtons[1]);
  }
  presentButton(w.soundStart);
  ImGui::SameLine();
  ImGui::BeginDisabled(!on(q->AudioProgressIndicator));
  presentPair(w.soundStop, w.soundCancel);
  ImGui::EndDisabled();
  if (on(q->AudioProgressIndicator)) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "recording");
  }
  if (q->AudioShareSaveButtons.size() == 2) {
    ImGui::SameLine();
    presentPair(q->AudioShareSaveButtons[0], q->AudioShareSaveButtons[1]);
  }
  // Either note may be null or hidden, and both can show at once, each on its own line.
  for (SceneObject* note : {q->VideoNotification, q->audioNotification})
    if (shown(note)) {
      // The notification's shake moves its object; the text follows it.
      ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 14.0f + note->localPosition().x);
      ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.5f, 1.0f), "Saving a copy...");
    }
}

}  // namespace orbitone
