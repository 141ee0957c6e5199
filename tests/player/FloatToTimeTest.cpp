#include <gtest/gtest.h>

#include <limits>

#include "player/Script.h"
#include "player/TimeText.h"

namespace orbitone {
namespace {

struct TimeCase {
  float seconds;
  const char* text;
};

class FloatToTimeTable : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FloatToTimeTable, WritesTheTimeText) {
  EXPECT_EQ(Script::FloatToTime(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FloatToTimeTable,
    ::testing::Values(TimeCase{0.0f, "0:00"}, TimeCase{65.4f, "1:05"},
                      TimeCase{59 * 60 + 59.6f, "59:59"}, TimeCase{3600.0f, "1:0:00"},
                      TimeCase{3600 + 2 * 60 + 5, "1:2:05"},
                      TimeCase{86400 + 3600 + 60 + 1, "1:1:1:01"}, TimeCase{86400 + 5 * 60, "5:00"},
                      // Seconds are cut after rounding to the millisecond, never rounded up.
                      TimeCase{59.9994f, "0:59"}, TimeCase{59.9996f, "1:00"},
                      TimeCase{10 * 60 + 0.25f, "10:00"}));

TEST(FloatToTime, NonFiniteShowsZeroInsteadOfFailing) {
  EXPECT_EQ(Script::FloatToTime(std::numeric_limits<float>::quiet_NaN()), "0:00");
  EXPECT_EQ(Script::FloatToTime(std::numeric_limits<float>::infinity()), "0:00");
}

TEST(GeneralNumber, WritesUpToSevenSignificantDigits) {
  EXPECT_EQ(FormatGeneralNumber(1.0f), "1");
  EXPECT_EQ(FormatGeneralNumber(1.08f), "1.08");
  EXPECT_EQ(FormatGeneralNumber(0.0f), "0");
  EXPECT_EQ(FormatGeneralNumber(1.5f), "1.5");
  EXPECT_EQ(FormatGeneralNumber(1.0f / 3.0f), "0.3333333");
}

}  // namespace
}  // namespace orbitone
