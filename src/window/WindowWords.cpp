#include "window/WindowWords.h"

#include <array>

namespace orbitone {

std::string_view reverbLabel(ReverbPreset preset) {
  static constexpr std::array<std::string_view, kReverbPresetCount> labels{
      "Off",
      "Generic",
      "Padded cell",
      "Room",
      "Bathroom",
      "Living room",
      "Stone room",
      "Auditorium",
      "Concert hall",
      "Cave",
      "Arena",
      "Hangar",
      "Carpeted hallway",
      "Hallway",
      "Stone corridor",
      "Alley",
      "Forest",
      "City",
      "Mountains",
      "Quarry",
      "Plain",
      "Parking lot",
      "Big pipe",
      "Underwater",
      "Drugged",
      "Dizzy",
      "Psychotic",
  };
  const auto index = static_cast<std::size_t>(preset);
  return index < labels.size() ? labels[index] : std::string_view("Reverb");
}

std::optional<std::string_view> plainNoticeFor(std::string_view logLine) {
  struct Rewrite {
    std::string_view startsWith;
    std::string_view plain;
  };
  static constexpr std::array<Rewrite, 2> rewrites{{
      {"Audio: no sound device",
       "No sound device found: playing silently; recordings and renders still have sound"},
      {"Audio: binaural rendering unavailable",
       "Headphone 3D sound is not available here: the sound is positioned for speakers"},
  }};
  for (const Rewrite& r : rewrites)
    if (logLine.starts_with(r.startsWith)) return r.plain;
  return std::nullopt;
}

}  // namespace orbitone
