#pragma once
// One function per tab page, each in its own file (WindowPage*.cpp), drawn inside the sliding
// panel between ImGui::Begin and End. A page draws the screen's widgets for its tab and sends
// every action to them; other parts of the app add their sections to the page they belong on.
#include <functional>

#include "platform/core/Log.h"

namespace orbitone {

class ControlRegistry;
class Runtime;
struct ScreenParts;

struct PageContext {
  Runtime& runtime;
  ScreenParts& parts;
  ControlRegistry& registry;
  // An import is in progress (the playlist page says so beside "Add music").
  bool choosing = false;
  // The other ways to import, drawn beside "Add music" (may be empty).
  const std::function<void()>* importButtons = nullptr;
  // The visual-set choice and presets, drawn on the visuals page (may be empty).
  const std::function<void()>* visualSets = nullptr;
  // The clip queue player, drawn on the playlist page in place of the song list (may be empty).
  const std::function<void()>* queueSection = nullptr;
};

void drawPlaylistPage(PageContext& page);
void drawSpectrumPage(PageContext& page);
void drawManualPage(PageContext& page);
void drawSettingsPage(PageContext& page);
// The recording windows (video and sound), on the visuals page and reachable from the bar.
void drawRecordingSection(PageContext& page);
// Stop and cancel of a recording window are usable only while its recording runs.
class RecordingFlow;
bool recordingStopUsable(const RecordingFlow& flow);

}  // namespace orbitone
