// The visuals tab: the view of the visuals, the slots for their settings, and the recording
// windows (video and sound).
#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/media/Recorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "recording/DesktopSharing.h"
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

// A null object counts as hidden, so callers can pass panels and notifications that may not exist.
bool shown(const SceneObject* o) {
  return o && o->activeInTree();
}

// What a recording has written so far, read from the disk at most twice a second.
std::uintmax_t bytesWritten(const RecordingFlow& flow) {
  // Both values outlive the call, and there is one pair for whichever flow asks. The negative time
  // marks that nothing has been read yet, so the first call goes to the disk.
  static std::uintmax_t bytes = 0;
  static double readAt = -1.0;
  const double now = ImGui::GetTime();
  if (now - readAt < 0.5 && readAt >= 0.0) return bytes;
  readAt = now;
  const auto recorder = flow.recorder();
  std::error_code error;
  // The overload with an error code reports a missing or unreadable file instead of throwing in
  // the middle of a frame. With no recorder the size is zero and the error stays clear.
  const std::uintmax_t size =
      recorder ? std::filesystem::file_size(recorder->path(), error) : std::uintmax_t{0};
  // On failure file_size returns the largest possible number, so the last good size is kept in its
  // place.
  bytes = error ? bytes : size;
  return bytes;
}

// Draws one line: a pulsing dot with time and size while the flow records, otherwise the length of
// the last recording. The label may be null.
void recordingState(const Label* time, const RecordingFlow& flow) {
  if (flow.recording()) {
    const float t = static_cast<float>(ImGui::GetTime());
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float r = ImGui::GetTextLineHeight() * 0.3f;
    // The opacity swings between 0.55 and 1.0, about once a second, since |sin(3t)| repeats every
    // pi/3 seconds. A draw-list circle takes no room in the layout, so the Dummy after it reserves
    // its diameter of 2r and a gap of r/2.
    ImGui::GetWindowDrawList()->AddCircleFilled(
        ImVec2(p.x + r, p.y + ImGui::GetTextLineHeight() * 0.5f), r,
        theme::colour(theme::kAmber, 0.55f + 0.45f * std::abs(std::sin(t * 3.0f))));
    ImGui::Dummy(ImVec2(r * 2.5f, ImGui::GetTextLineHeight()));
    ImGui::SameLine();
    const double bytes = static_cast<double>(bytesWritten(flow));
    char size[32];
    // Sizes below 1048576 bytes read in kB and the rest in MB: 524288 bytes gives "512 kB" and
    // 1572864 gives "1.5 MB".
    if (bytes < 1024.0 * 1024.0)
      std::snprintf(size, sizeof size, "%.0f kB", bytes / 1024.0);
    else
      std::snprintf(size, sizeof size, "%.1f MB", bytes / (1024.0 * 1024.0));
    ImGui::TextColored(theme::kAmber, "Recording  %s  (%s)", time ? time->text().c_str() : "",
                       size);
  } else {
    // The label's text doubles as the state here: "0:00" is taken to mean that there is no earlier
    // recording to report.
    ui::textDim(time && time->text() != "0:00" ? "Last recording: " + time->text()
                                               : "Not recording");
  }
}

// One recording window's controls: start, then stop and cancel (usable only while a recording
// runs), what runs now, and after a stop the file it made with the ways to reach it.
struct ConsoleView {
  // Mostly references and borrowed pointers: a view is built in the call to drawConsole and must
  // not be kept after it returns.
  const ScreenWidgets::Console& widgets;
  const RecordingFlow& flow;
  const Label* time;
  const std::string& lastFile;
  const SceneObject* saveNotification;
  const char* startTip;
  const char* stopTip;
};

// Draws the buttons and the state line, then the part about the saved file. That second part is
// left out while a recording runs and as long as lastFile is empty.
void drawConsole(const ConsoleView& v, DesktopSharing* sharing) {
  const bool recording = v.flow.recording();
  ui::button(v.widgets.start, recording ? "Restart" : "Start", v.startTip);
  ImGui::SameLine();
  ImGui::BeginDisabled(!recordingStopUsable(v.flow));
  ui::button(v.widgets.stop, "Stop", v.stopTip);
  ImGui::SameLine();
  ui::button(v.widgets.cancel, "Cancel", "Stop and throw the recording away");
  ImGui::EndDisabled();
  recordingState(v.time, v.flow);
  if (recording || v.lastFile.empty()) return;
  const std::string name = std::filesystem::path(v.lastFile).filename().string();
  ui::textFitted("Saved " + name, ImGui::GetContentRegionAvail().x);
  // The button is drawn even without a sharing object; a click then does nothing.
  if (ImGui::Button("Open the folder") && sharing) sharing->showInFolder(v.lastFile);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Show the file in the file manager");
  // Share is at index 0 and save at index 1, though the page draws save first. A list that is too
  // short gives a null button instead of a read past its end.
  const std::vector<Button*>& shareSave = v.widgets.shareAndSave;
  ImGui::SameLine();
  ui::button(shareSave.size() > 1 ? shareSave[1] : nullptr, "Save a copy",
             "Copy the recording to a place you choose");
  ImGui::SameLine();
  ui::button(shareSave.size() > 0 ? shareSave[0] : nullptr, "Share",
             "Send the recording by e-mail");
  // The save notification's shake moves its object; the text follows it.
  if (shown(v.saveNotification)) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + v.saveNotification->localPosition().x);
    ImGui::TextColored(theme::kGreen, "Saving a copy...");
  }
}

}  // namespace

bool recordingStopUsable(const RecordingFlow& flow) {
  return flow.recording();
}

// Has two forms. With neither recording window open it offers the buttons that open them, plus the
// state of a recording that still runs; otherwise it draws the open window. Video wins if both are
// shown.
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
    ui::button(b.recordSound, "Record sound...", "Record the sound alone as an M4A file (Shift+R)");
    // Video is asked first, so if both flows record, the video's state is the one shown here.
    if (s.videoFlow().recording())
      recordingState(s.videoRecTime, s.videoFlow());
    else if (s.soundFlow().recording())
      recordingState(s.audiorecTime, s.soundFlow());
    return;
  }
  const bool isVideo = shown(video);
  // The video window is two rows taller, for the resolution caption and the row of resolution
  // buttons.
  ImGui::BeginChild("recwindow",
                    ImVec2(0.0f, ImGui::GetFrameHeightWithSpacing() * (isVideo ? 8.8f : 6.8f)),
                    true);
  ui::text(isVideo ? "Video recording" : "Sound recording");
  // Available width plus cursor position is the right edge of the content; one button and one
  // spacing are taken off it. With a cursor at 8, 400 of width, a 22 high frame and 8 of spacing,
  // the "x" starts at 378.
  ImGui::SameLine(ImGui::GetContentRegionAvail().x - ImGui::GetFrameHeight() +
                  ImGui::GetCursorPosX() - ImGui::GetStyle().ItemSpacing.x);
  ui::button(b.closeRecord, "x", "Close the recording window");
  DesktopSharing* sharing = s.links.sharing;
  if (isVideo) {
    ui::textDim("Resolution");
    // Rows count from 1 for videoResolutionFor but from 0 in the button list, hence row - 1. A row
    // without a resolution gets no button.
    for (int row = 1; row <= 4; ++row) {
      const auto res = videoResolutionFor(row);
      if (!res) continue;
      char caption[32];
      std::snprintf(caption, sizeof caption, "%dx%d", res->width, res->height);
      if (row > 1) ImGui::SameLine();
      ui::button(w.resolution[static_cast<std::size_t>(row - 1)], caption, nullptr,
                 s.videoWidith == res->width && s.videoHeight == res->height);
    }
    drawConsole(
        {w.video, s.videoFlow(), s.videoRecTime, s.VideoPath, s.VideoNotification,
         "Start recording from the beginning of the song (R)", "Finish and keep the video (R)"},
        sharing);
  } else {
    drawConsole({w.audio, s.soundFlow(), s.audiorecTime, s.AudioPath, s.audioNotification,
                 "Start recording from the beginning of the song", "Finish and keep the sound"},
                sharing);
  }
  ImGui::EndChild();
}

void drawSpectrumPage(PageContext& page) {
  ui::heading("Visuals");
  ui::textDim("The Koch figures bend, glow and race");
  ui::textDim("with the bands of the song.");
  const TabControlNew* tabs = page.parts.shell.tabs;
  // The pointer and the function it points to are both tested, because calling an empty
  // std::function throws.
  if (tabs && shown(tabs->spectrumSetting) && page.visualSets && *page.visualSets) {
    ui::subheading("VISUAL SET");
    (*page.visualSets)();
  }
  ImGui::Spacing();
  drawRecordingSection(page);
}

}  // namespace orbitone
