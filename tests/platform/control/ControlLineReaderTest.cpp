/*
 * Runs one stream through a line reader limited to 8 characters and checks each result with its
 * text.
 */
#include "platform/control/ControlLineReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orbitone {
namespace {

TEST(ControlLineReader, SplitsLinesAndSkipsTheRestOfAnOverLongOne) {
  std::istringstream in("a\r\n\nbb\n" + std::string(20, 'x') + "\r\n12345678\r\nlast");
  ControlLineReader reader(in, 8);
  using R = ControlLineReader::Result;
  // The eight digits just fit, the twenty x's do not, and reading on after the end gives End
  // again.
  const std::vector<std::pair<R, std::string>> expected = {
      {R::Line, "a"},        {R::Line, ""},     {R::Line, "bb"}, {R::TooLong, ""},
      {R::Line, "12345678"}, {R::Line, "last"}, {R::End, ""},    {R::End, ""}};
  for (const auto& [result, text] : expected) {
    // Filled beforehand, so that a call which leaves old text in place is noticed.
    std::string line = "stale";
    EXPECT_EQ(reader.next(line), result) << text;
    EXPECT_EQ(line, text);
  }
}

}  // namespace
}  // namespace orbitone
