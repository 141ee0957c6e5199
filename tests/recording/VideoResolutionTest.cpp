/*
 * Pins the numbers behind the recording quality choices. A chooser value from 1 to 4 selects a row
 * of size and bit rates that applyVideoResolution writes into the caller's settings, and other
 * values leave the settings as they were. The audio presets are checked against their bits per
 * second.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "recording/AudioBitRatePreset.h"
#include "recording/VideoResolution.h"

namespace orbitone {
namespace {

// applyVideoResolution writes to these members by name, so their spelling, `videoWidith` included,
// has to match what it uses.
struct Settings {
  std::int32_t videoWidith = 640;
  std::int32_t videoHeight = 480;
  std::int32_t VideoBitRate = 1000000;
  std::int32_t AudioBitrate = 128000;
};

struct Row {
  int value;
  std::int32_t width, height, videoBitRate, audioBitRate;
};

TEST(VideoResolution, EachChooserValueSetsItsRow) {
  const Row rows[] = {{1, 640, 480, 1000000, 128000},
                      {2, 1280, 720, 5000000, 128000},
                      {3, 1920, 1080, 8000000, 128000},
                      {4, 2048, 1152, 10000000, 192000}};
  for (const Row& row : rows) {
    // None of these numbers occurs in the table, so a field the call failed to write would show.
    // The defaults would hide that for row 1, which equals them.
    Settings s{1, 2, 3, 4};
    applyVideoResolution(s, row.value);
    EXPECT_EQ(s.videoWidith, row.width) << row.value;
    EXPECT_EQ(s.videoHeight, row.height) << row.value;
    EXPECT_EQ(s.VideoBitRate, row.videoBitRate) << row.value;
    EXPECT_EQ(s.AudioBitrate, row.audioBitRate) << row.value;
  }
}

TEST(VideoResolution, ValuesOutsideTheTableChangeNothing) {
  for (int value : {0, 5, -1, 1000}) {
    Settings s;
    // Starts from row 3 and not from the defaults, so a fall back to 640 by 480 would be noticed.
    applyVideoResolution(s, 3);
    applyVideoResolution(s, value);
    EXPECT_EQ(s.videoWidith, 1920) << value;
    EXPECT_EQ(s.videoHeight, 1080) << value;
    EXPECT_EQ(s.VideoBitRate, 8000000) << value;
    EXPECT_EQ(s.AudioBitrate, 128000) << value;
  }
}

TEST(AudioBitRatePreset, NamesCarryTheirBitsPerSecond) {
  EXPECT_EQ(bitsPerSecond(AudioBitRatePreset::_24Kbps), 24000);
  EXPECT_EQ(bitsPerSecond(AudioBitRatePreset::_48Kbps), 48000);
  EXPECT_EQ(bitsPerSecond(AudioBitRatePreset::_64Kbps), 64000);
  EXPECT_EQ(bitsPerSecond(AudioBitRatePreset::_96Kbps), 96000);
  EXPECT_EQ(bitsPerSecond(AudioBitRatePreset::_128Kbps), 128000);
  EXPECT_EQ(bitsPerSecond(AudioBitRatePreset::_192Kbps), 192000);
}

}  // namespace
}  // namespace orbitone
