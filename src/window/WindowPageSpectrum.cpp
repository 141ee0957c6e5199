// The visuals tab: the view of the visuals, the slots for their settings, and the recording
// windows (video and sound).
#include <imgui.h>

#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "recording/VideoPanelController.h"
#include "recording/VideoResolution.h"
#include "screen/Screen.h"
#include "screen/ScreenShell.h"
#include "shell/TabControlNew.h"
#include "window/WindowIcons.h"
#include "window/WindowPages.h"
#include "window/WindowTheme.h"
#include "window/WindowWidgets.h"

namespace orbitone {

namespace {

bool shown(const SceneObject* o) {
  return o && o->activeInTree();
}

// The console's share and save buttons, in that order.
void shareAndSave(const ScreenWidgets::Console& console) {
  const std::vector<Button*>& buttons = console.shareAndSave;
  ui::button(buttons.size() > 0 ? buttons[0] : nullptr, "Share",
             "Send the recording (after a recording)");
  ImGui::SameLine();
  ui::button(buttons.size() > 1 ? buttons[1] : nullptr, "Save",
             "Export the recording (after a recording)");
}

void recordingState(const Label* time, bool recording) {
  if (recording) {
    const float t = static_cast<float>(ImGui::GetTime());
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float r = ImGui::GetTextLineHeight() * 0.3f;
    ImGui::GetWindowDrawList()->AddCircleFilled(
        ImVec2(p.x + r, p.y + ImGui::GetTextLineHeight() * 0.5f), r,
        theme::colour(theme::kAmber, 0.55f + 0.45f * std::abs(std::sin(t * 3.0f))));
    ImGui::Dummy(ImVec2(r * 2.5f, ImGui::GetTextLineHeight()));
    ImGui::SameLine();
    ImGui::TextColored(theme::kAmber, "Recording  %s", time ? time->text().c_str() : "");
  } else {
    ui::textDim(time && time->text() != "0:00" ? "Last recording: " + time->text()
                                               : "Not recording");
  }
}

}  // namespace

void drawRecordingSection(PageContext& page) {
  Script& s = *page.parts.script;
  const ScreenWidgets& w = page.parts.widgets;
  const ShellButtons& b = page.parts.shell.buttons;
  const VideoPanelController* panels = page.parts.recordPanels;
  const SceneObject* video = panels ? panels->videoRecWindow : nullptr;
  const SceneObject* audio = panels ? panels->audioRecWindow : nullptr;
  ui::subheading("RECORD");
  if (!shown(video) && !shown(audio)) {
    ui::button(b.recordVideo, "Record video...",
               "Record the visuals with the sound as an MP4 video (R)");
    ImGui::SameLine();
    ui::button(b.recordSound, "Record sound...", "Record the sound alone as an M4A file");
    if (s.videoFlow().recording() || s.soundFlow().recording())
      recordingState(s.videoFlow().recording() ? s.videoRecTime : s.audiorecTime, true);
    return;
  }
  const bool isVideo = shown(video);
  ImGui::BeginChild("recwindow",
                    ImVec2(0.0f, ImGui::GetFrameHeightWithSpacing() * (isVideo ? 7.4f : 5.4f)),
                    true);
  ui::text(isVideo ? "Video recording" : "Sound recording");
  ImGui::SameLine(ImGui::GetContentRegionAvail().x - ImGui::GetFrameHeight() +
                  ImGui::GetCursorPosX() - ImGui::GetStyle().ItemSpacing.x);
  ui::button(b.closeRecord, "x", "Close the recording window");
  if (isVideo) {
    ui::textDim("Resolution");
    for (int row = 1; row <= 4; ++row) {
      const auto res = videoResolutionFor(row);
      if (!res) continue;
      char caption[32];
      std::snprintf(caption, sizeof caption, "%dp", res->height);
      if (row > 1) ImGui::SameLine();
      ui::button(w.resolution[static_cast<std::size_t>(row - 1)], caption, nullptr,
                 s.videoWidith == res->width && s.videoHeight == res->height);
    }
    const bool recording = s.videoFlow().recording();
    ui::button(w.video.start, recording ? "Restart" : "Start",
               "Start recording from the beginning of the song (R)");
    ImGui::SameLine();
    ui::button(w.video.stop, "Stop", "Finish and keep the video (R)");
    ImGui::SameLine();
    ui::button(w.video.cancel, "Cancel", "Stop and throw the recording away");
    recordingState(s.videoRecTime, recording);
    shareAndSave(w.video);
  } else {
    const bool recording = s.soundFlow().recording();
    ui::button(w.audio.start, recording ? "Restart" : "Start",
               "Start recording from the beginning of the song");
    ImGui::SameLine();
    ui::button(w.audio.stop, "Stop", "Finish and keep the sound");
    ImGui::SameLine();
    ui::button(w.audio.cancel, "Cancel", "Stop and throw the recording away");
    recordingState(s.audiorecTime, recording);
    shareAndSave(w.audio);
  }
  ImGui::EndChild();
}

void drawSpectrumPage(PageContext& page) {
  ui::heading("Visuals");
  ui::textDim("The Koch figures bend, glow and race");
  ui::textDim("with the bands of the song.");
  const TabControlNew* tabs = page.parts.shell.tabs;
  if (tabs && shown(tabs->spectrumSetting) && page.visualSets && *page.visualSets) {
    ui::subheading("VISUAL SET");
    (*page.visualSets)();
  }
  ImGui::Spacing();
  drawRecordingSection(page);
}

}  // namespace orbitone
