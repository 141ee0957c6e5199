/*
 * Checks the wording that the window code returns for reverb presets, visual presets and notices.
 * The tests share no state: they compare the text with literals, or gather it in a set whose
 * failed insert reveals a duplicate.
 */
#include "window/WindowWords.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "spatial/ReverbController.h"

namespace orbitone {
namespace {

TEST(WindowWords, ReverbButtonsShowPlainLabelsNotTheOperationNames) {
  const std::pair<ReverbPreset, std::string_view> cases[] = {
      {ReverbPreset::Psychotic, "Psychotic"},
      {ReverbPreset::CarpetedHallway, "Carpeted hallway"},
      {ReverbPreset::StoneCorridor, "Stone corridor"},
      {ReverbPreset::SewerPipe, "Big pipe"},
      {ReverbPreset::Cave, "Cave"},
      {ReverbPreset::Livingroom, "Living room"},
      {ReverbPreset::Off, "Off"},
  };
  for (const auto& [preset, label] : cases) EXPECT_EQ(reverbLabel(preset), label);
  // Every button has a label of its own, capitalised.
  std::set<std::string_view> seen;
  for (const auto& op : ReverbController::operations()) {
    const std::string_view label = reverbLabel(op.preset);
    // Ends the test here, because front() on an empty string_view is undefined.
    ASSERT_FALSE(label.empty());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(label.front()))) << label;
    EXPECT_TRUE(seen.insert(label).second) << label << " is used twice";
  }
}

TEST(WindowWords, EveryPresetOfEverySetHasANameOfItsOwn) {
  for (VisualSet set :
       {VisualSet::KochBox, VisualSet::KochLines, VisualSet::Circles, VisualSet::Rays}) {
    // Starts afresh for each visual set, so two sets may use the same label.
    std::set<std::string_view> seen;
    // With a count of 0 the loop below would check nothing.
    ASSERT_GT(presetCount(set), 0);
    for (int preset = 1; preset <= presetCount(set); ++preset) {
      const std::string_view label = visualPresetLabel(set, preset);
      // Presets count from 1. "Preset" is the fallback for a number past the last, so a valid one
      // must not return it.
      EXPECT_NE(label, "Preset") << visualSetName(set) << " " << preset;
      EXPECT_TRUE(seen.insert(label).second) << label;
    }
    EXPECT_EQ(visualPresetLabel(set, presetCount(set) + 1), "Preset");
  }
}

TEST(WindowWords, TheNoSoundDeviceWarningReadsAsPlainWordsAndOtherLinesStay) {
  EXPECT_EQ(plainNoticeFor("Audio: no sound device (dsp: No such audio device); rendering from "
                           "the frame loop"),
            "No sound device found: playing silently; recordings and renders still have sound");
  // An unmatched line gives an empty optional, not a copy of its text.
  EXPECT_FALSE(plainNoticeFor("The file is gone: /music/a.mp3").has_value());
}

}  // namespace
}  // namespace orbitone
