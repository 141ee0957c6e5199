/*
 * Checks how recordings are named: a time becomes a file name in local time, and claiming several
 * paths in quick succession yields distinct ones. The first test uses fixed times, the second
 * claims real paths in a data folder.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "platform/media/RecordingFileName.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// std::tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s,
                                                int ms) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // A negative value lets mktime work out whether daylight saving applies.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

TEST(RecordingFileName, IsLocalTimeWithZeroPaddedFields) {
  EXPECT_EQ(recordingFileName(localTime(2024, 5, 1, 10, 20, 30, 123), ".mp4"),
            "recording_2024_05_01_10_20_30_123.mp4");
  EXPECT_EQ(recordingFileName(localTime(2031, 12, 9, 0, 0, 7, 4), ".wav"),
            "recording_2031_12_09_00_00_07_004.wav");
}

TEST(RecordingFileName, TwoRecordingsStartedTogetherGetTheirOwnFiles) {
  test::DataDirScope data;
  const std::string first = claimRecordingPath(".mp4");
  std::ofstream(first).put('x');
  const std::string second = claimRecordingPath(".mp4");
  const std::string third = claimRecordingPath(".mp4");
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(second.rfind(data.path() + "/recording_", 0), 0u);
}

}  // namespace
}  // namespace orbitone
