// The visuals tab: the view of the visuals, the slots for their settings, and the recording
// windows (video and sound).
#include <imgui.h>

#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "recording/VideoResolution.h"
#include "screen/Screen.h"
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

void shareAndSave(Runtime& rt, const char* window) {
  char path[96];
  std::snprintf(path, sizeof path, "/Canvas/RecordWindows/%s/Share", window);
  ui::button(ui::findButton(rt, path), "Share", "Send the recording (after a recording)");
  ImGui::SameLine();
  std::snprintf(path, sizeof path, "/Canvas/RecordWindows/%s/Save", window);
  ui::button(ui::findButton(rt, path), "Save", "Export the recording (after a recording)");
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
  Runtime& rt = page.runtime;
  Script& s = *page.parts.script;
  SceneObject* video = rt.find("/Canvas/RecordWindows/Video");
  SceneObject* audio = rt.find("/Canvas/RecordWindows/Audio");
  ui::subheading("RECORD");
  if (!shown(video) && !shown(audio)) {
    ui::button(ui::findButton(rt, "/Canvas/RecordChoice/RecordVideo"), "Record video...",
               "Record the visuals with the sound as an MP4 video (R)");
    ImGui::SameLine();
    ui::button(ui::findButton(rt, "/Canvas/RecordChoice/RecordSound"), "Record sound...",
               "Record the sound alone as an M4A file");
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
  ui::button(ui::findButton(rt, "/Canvas/Tabs/Spectrum/CloseRecord"), "x",
             "Close the recording window");
  if (isVideo) {
    ui::textDim("Resolution");
    for (int row = 1; row <= 4; ++row) {
      const auto res = videoResolutionFor(row);
      if (!res) continue;
      char path[64];
      char caption[32];
      std::snprintf(path, sizeof path, "/Canvas/RecordWindows/Video/Res%d", row);
      std::snprintf(caption, sizeof caption, "%dp", res->height);
      if (row > 1) ImGui::SameLine();
      ui::button(ui::findButton(rt, path), caption, nullptr,
                 s.videoWidith == res->width && s.videoHeight == res->height);
    }
    const bool recording = s.videoFlow().recording();
    ui::button(ui::findButton(rt, "/Canvas/RecordWindows/Video/Start"),
               recording ? "Restart" : "Start",
               "Start recording from the beginning of the song (R)");
    ImGui::SameLine();
    ui::button(ui::findButton(rt, "/Canvas/RecordWindows/Video/Stop"), "Stop",
               "Finish and keep the video (R)");
    ImGui::SameLine();
    ui::button(ui::findButton(rt, "/Canvas/RecordWindows/Video/Cancel"), "Cancel",
               "Stop and throw the recording away");
    recordingState(s.videoRecTime, recording);
    shareAndSave(rt, "Video");
  } else {
    const bool recording = s.soundFlow().recording();
    ui::button(ui::findButton(rt, "/Canvas/RecordWindows/Audio/Start"),
               recording ? "Restart" : "Start", "Start recording from the beginning of the song");
    ImGui::SameLine();
    ui::button(ui::findButton(rt, "/Canvas/RecordWindows/Audio/Stop"), "Stop",
               "Finish and keep the sound");
    ImGui::SameLine();
    ui::button(ui::findButton(rt, "/Canvas/RecordWindows/Audio/Cancel"), "Cancel",
               "Stop and throw the recording away");
    recordingState(s.audiorecTime, recording);
    shareAndSave(rt, "Audio");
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
