#pragma once
// What the window says in place of the names the code and the log use: the reverb presets'
// plain labels (their own names stay in the code, the logs and the control interface), and
// the plain sentence for a developer log line a user would otherwise read as jargon.
#include <optional>
#include <string_view>

#include "platform/audio/ReverbFilter.h"
#include "screen/ScreenVisualSets.h"

namespace orbitone {

// "Carpeted hallway" for CarpetedHallway, "Psychotic" for Psychotic, ...
std::string_view reverbLabel(ReverbPreset preset);

// The name of a visual set's preset (`preset` from 1), shown in place of its number.
std::string_view visualPresetLabel(VisualSet set, int preset);

// The plain words for a log line, or nothing when the line already reads well as it is.
std::optional<std::string_view> plainNoticeFor(std::string_view logLine);

}  // namespace orbitone
