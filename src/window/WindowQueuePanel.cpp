#include "window/WindowQueuePanel.h"

#include <imgui.h>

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

void presentPair(Button* a, Button* b) {
  presentButton(a);
  ImGui::SameLine();
  presentButton(b);
}

}  // namespace

WindowQueuePanel::WindowQueuePanel(Runtime& runtime, ScreenParts& parts)
    : runtime_(runtime), parts_(parts) {}

void WindowQueuePanel::draw() {
  UIManager* ui = parts_.queueScreen;
  MusicManager* q = parts_.queue;
  if (!ui || !q) return;
  const QueueWidgets& w = parts_.queueWidgets;
  {
    presentLabel(ui->title);
    presentSlider(w.duration, "queue-duration");
    presentLabel(ui->TimeNow);
    const char* total = ui->TimeThen ? ui->TimeThen->text().c_str() : "";
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(total).x);
    ImGui::TextUnformatted(total);

    presentButton(w.previous);
    ImGui::SameLine();
    presentImageButton(w.play, ui->playPauseImage);
    ImGui::SameLine();
    presentButton(w.next);

    presentButton(w.volume);
    ImGui::SameLine();
    presentButton(w.volumeDown);
    ImGui::SameLine();
    presentButton(w.volumeUp);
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
  ImGui::TextDisabled("Queue");
  const float listHeight =
      ImGui::GetContentRegionAvail().y - 5.4f * ImGui::GetFrameHeightWithSpacing();
  ImGui::BeginChild("queue-list", ImVec2(0.0f, listHeight > 80.0f ? listHeight : 80.0f), true);
  // A click may remove a clip, so the list is walked by index over a copy of the clips.
  const std::vector<ClipRef> clips = q->musics;
  for (const ClipRef& clip : clips) {
    const auto found = ui->items().find(clip);
    if (found == ui->items().end()) continue;
    SceneObject* item = found->second;
    if (!item || item->isDestroyed()) continue;
    const std::vector<Label*> labels = item->componentsInTree<Label>();
    const std::vector<Button*> buttons = item->componentsInTree<Button>();
    const Image* lit = item->componentInTree<Image>();
    const bool current = lit && lit->enabled();
    ImGui::PushID(item);
    if (current) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.82f, 0.35f, 1.0f));
    ImGui::TextUnformatted(labels.size() > 0 ? labels[0]->text().c_str() : "");
    if (current) {
      ImGui::PopStyleColor();
      // Scrolled into view when it becomes current, and left where the user scrolls after.
      if (clip.get() != scrolledTo_) {
        ImGui::SetScrollHereY();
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
    if (ImGui::Button("Add the current song") && s->_currentIndex >= 0)
      s->AddToQueue(s->_currentPlayList.GetSong(s->_currentIndex));
    ImGui::EndDisabled();
  }
}

void WindowQueuePanel::drawRecording() {
  MusicManager* q = parts_.queue;
  const QueueWidgets& w = parts_.queueWidgets;
  if (!w.videoStart) return;
  ImGui::TextDisabled("Record the queue");
  presentButton(w.videoStart);
  ImGui::SameLine();
  presentPair(w.videoStop, w.videoCancel);
  if (shown(q->recording_Progress_Indicator)) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "recording");
  }
  if (q->SaveAndShareButtons.size() == 2) {
    ImGui::SameLine();
    presentPair(q->SaveAndShareButtons[0], q->SaveAndShareButtons[1]);
  }
  presentButton(w.soundStart);
  ImGui::SameLine();
  presentPair(w.soundStop, w.soundCancel);
  if (shown(q->AudioProgressIndicator)) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "recording");
  }
  if (q->AudioShareSaveButtons.size() == 2) {
    ImGui::SameLine();
    presentPair(q->AudioShareSaveButtons[0], q->AudioShareSaveButtons[1]);
  }
  for (SceneObject* note : {q->VideoNotification, q->audioNotification})
    if (shown(note)) {
      // The notification's shake moves its object; the text follows it.
      ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 14.0f + note->localPosition().x);
      ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.5f, 1.0f), "Saving a copy...");
    }
}

}  // namespace orbitone
