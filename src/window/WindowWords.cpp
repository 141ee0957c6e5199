/*
 * Turns enum values, preset numbers and log lines into the fixed English the window shows. The
 * three functions are separate lookups in constexpr tables with no shared state, so they can be
 * called in any order. The views they return point at string literals and stay valid for the whole
 * run. A label lookup that finds no entry falls back to a generic word, while the log lookup
 * answers with nothing.
 */
#include "window/WindowWords.h"

#include <array>

namespace orbitone {

std::string_view reverbLabel(ReverbPreset preset) {
  // A label's position is the numeric value of its preset, so the order here must follow the enum:
  // value 12 reads "Carpeted hallway". Too many labels fail to compile, but too few leave blank
  // ones at the end.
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
  // A negative value wraps to a huge unsigned one, so the single comparison below covers both
  // ends.
  const auto index = static_cast<std::size_t>(preset);
  return index < labels.size() ? labels[index] : std::string_view("Reverb");
}

std::string_view visualPresetLabel(VisualSet set, int preset) {
  static constexpr std::array<std::string_view, 8> koch{
      "Outline", "Spheres", "Raised", "Bending", "Circling", "Fractal inside", "Leaping", "Bare"};
  static constexpr std::array<std::string_view, 3> box{"Faces", "Faces and trails", "Trails, fast"};
  static constexpr std::array<std::string_view, 4> circles{"Discs", "Columns", "Spheres", "Rings"};
  static constexpr std::array<std::string_view, 3> rays{"Sunburst", "Mirrored", "Spiral"};
  // Presets count from 1 and arrays from 0: preset 2 of the box set reads names[1], "Faces and
  // trails", while 0 or 4 gives "Preset". The parameter is auto because arrays of different
  // lengths are different types.
  const auto pick = [preset](const auto& names) -> std::string_view {
    return preset >= 1 && preset <= static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(preset - 1)]
               : std::string_view("Preset");
  };
  switch (set) {
    case VisualSet::KochLines:
      return pick(koch);
    case VisualSet::KochBox:
      return pick(box);
    case VisualSet::Circles:
      return pick(circles);
    case VisualSet::Rays:
      return pick(rays);
    case VisualSet::Nothing:
      break;
  }
  return "Preset";
}

std::optional<std::string_view> plainNoticeFor(std::string_view logLine) {
  struct Rewrite {
    std::string_view startsWith;
    std::string_view plain;
  };
  static constexpr std::array<Rewrite, 3> rewrites{{
      {"Audio: no sound device",
       "No sound device found: playing silently; recordings and renders still have sound"},
      {"Audio: binaural rendering unavailable",
       "Headphone 3D sound is not available here: the sound is positioned for speakers"},
      {"The desktop could not open the link",
       "The link did not open: no web browser is set up on this desktop (Help has the address)"},
  }};
  // Only the start of the line is compared, so details that follow the prefix do not matter.
  for (const Rewrite& r : rewrites)
    if (logLine.starts_with(r.startsWith)) return r.plain;
  return std::nullopt;
}

}  // namespace orbitone
