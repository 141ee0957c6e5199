/*
 * Checks the text made from a number of seconds and from a plain float. Times run as a table
 * through one parameterized test, with non-finite input apart. Numbers are formatted under two
 * locales passed as arguments, so the result doesn't depend on the machine's settings.
 */
#include <gtest/gtest.h>

#include <locale>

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

// Only the seconds are padded to two digits: 3725 s is 1:2:05, not 1:02:05. 86700 s, a day and
// five minutes, is expected as 5:00, with neither the day nor its zero hour.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToTimeTable,
    ::testing::Values(TimeCase{0.0f, "0:00"}, TimeCase{65.4f, "1:05"},
                      TimeCase{59 * 60 + 59.6f, "59:59"}, TimeCase{3600.0f, "1:0:00"},
                      TimeCase{3600 + 2 * 60 + 5, "1:2:05"},
                      TimeCase{86400 + 3600 + 60 + 1, "1:1:1:01"}, TimeCase{86400 + 5 * 60, "5:00"},
                      // Seconds are cut after rounding to the millisecond, never rounded up.
                      TimeCase{59.9994f, "0:59"}, TimeCase{59.9996f, "1:00"},
                      TimeCase{10 * 60 + 0.25f, "10:00"}));

// Converting NaN or infinity to an integer is undefined in C++, so these inputs need a defined
// answer of their own.
TEST(FloatToTime, NonFiniteShowsZeroInsteadOfFailing) {
  EXPECT_EQ(Script::FloatToTime(std::numeric_limits<float>::quiet_NaN()), "0:00");
  EXPECT_EQ(Script::FloatToTime(std::numeric_limits<float>::infinity()), "0:00");
}

// A locale that writes decimals with a comma, as many users' do; built here so the test needs
// no installed system locale.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits. Applied, they would turn 1234567 into 1.234.567; the table below
  // expects no grouping.
  std::string do_grouping() const override { return "\3"; }
};

TEST(GeneralNumber, WritesUpToSevenSignificantDigitsWithTheLocalesSeparator) {
  const std::locale c = std::locale::classic();
  // The locale takes ownership of the facet and deletes it, so there is no matching delete here.
  const std::locale comma(std::locale::classic(), new CommaDecimals);
  struct Case {
    float value;
    const char* inC;
    const char* withComma;
  };
  for (const Case& k : {Case{1.0f, "1", "1"}, Case{1.08f, "1.08", "1,08"}, Case{0.0f, "0", "0"},
                        Case{0.5f, "0.5", "0,5"}, Case{1.0f / 3.0f, "0.3333333", "0,3333333"},
                        Case{1234567.0f, "1234567", "1234567"}, Case{-2.25f, "-2.25", "-2,25"}}) {
    EXPECT_EQ(FormatGeneralNumber(k.value, c), k.inC);
    EXPECT_EQ(FormatGeneralNumber(k.value, comma), k.withComma);
  }
}

}  // namespace
}  // namespace orbitone
