// Text as the window draws it: an Arabic title in the order it is seen, its letters in their
// joining forms (with the lam-alef ligature), Hebrew reversed without joining, mixed text
// keeping its Latin run in place, and characters past U+FFFF handed to a stand-in.
#include "platform/ui/TextShaping.h"

#include <gtest/gtest.h>

namespace orbitone {
namespace {

std::u32string drawn(std::string_view utf8) {
  return decodeUtf8(shapedForDrawing(utf8));
}

TEST(TextShapingTest, AnArabicTitleReadsFromTheRightWithItsLettersJoined) {
  // "سلام" (peace): seen, lam and alef; meem. Drawn left to right: meem alone (alef does not
  // join onward), the lam-alef ligature in its final form, seen in its initial form.
  EXPECT_EQ(drawn("\u0633\u0644\u0627\u0645"), (std::u32string{0xFEE1, 0xFEFC, 0xFEB3}));
  // "كتاب" (book): kaf initial, teh medial, alef final, beh alone; drawn from the left end.
  EXPECT_EQ(drawn("\u0643\u062A\u0627\u0628"), (std::u32string{0xFE8F, 0xFE8E, 0xFE98, 0xFEDB}));
  // Two words: the word read first is drawn at the right.
  EXPECT_EQ(drawn("\u0643\u062A\u0627\u0628 \u0633\u0644\u0627\u0645"),
            (std::u32string{0xFEE1, 0xFEFC, 0xFEB3, ' ', 0xFE8F, 0xFE8E, 0xFE98, 0xFEDB}));
}

TEST(TextShapingTest, HebrewMixedTextAndPlainTextKeepTheirPlaces) {
  EXPECT_EQ(drawn("\u05E9\u05DC\u05D5\u05DD"), (std::u32string{0x05DD, 0x05D5, 0x05DC, 0x05E9}));
  // A Latin title with an Arabic word: it reads from the left, the word turned round inside.
  EXPECT_EQ(
      drawn("Live \u0633\u0644\u0627\u0645 Tour"),
      (std::u32string{'L', 'i', 'v', 'e', ' ', 0xFEE1, 0xFEFC, 0xFEB3, ' ', 'T', 'o', 'u', 'r'}));
  // A number after an Arabic word belongs to its run, as the bidirectional rules say.
  EXPECT_EQ(drawn("Live \u0633\u0644\u0627\u0645 2"),
            (std::u32string{'L', 'i', 'v', 'e', ' ', '2', ' ', 0xFEE1, 0xFEFC, 0xFEB3}));
  for (const char* plain : {"Blue in Green", "Caf\u00e9 M\u00fcller", "\u6771\u4eac", ""}) {
    EXPECT_TRUE(needsNoShaping(plain)) << plain;
    EXPECT_EQ(shapedForDrawing(plain), plain);
  }
}

TEST(TextShapingTest, CharactersPastTheSixteenBitRangeGoToTheStandIn) {
  const std::string smile = "Happy \U0001F600!";
  EXPECT_FALSE(needsNoShaping(smile));
  EXPECT_EQ(shapedForDrawing(smile), smile) << "no stand-in: left as it is";
  const auto standIn = [](char32_t c) {
    return c == 0x1F600 ? char32_t{0xE000} : char32_t{0xE001};
  };
  EXPECT_EQ(decodeUtf8(shapedForDrawing(smile, standIn)),
            (std::u32string{'H', 'a', 'p', 'p', 'y', ' ', 0xE000, '!'}));
  // Broken UTF-8 reads as U+FFFD rather than ending the text.
  EXPECT_EQ(decodeUtf8("a\xC3"), (std::u32string{'a', 0xFFFD}));
}

}  // namespace
}  // namespace orbitone
