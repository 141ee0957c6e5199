#pragma once
// Text made ready for a drawing kit that places one glyph per character, left to right: runs
// in right-to-left scripts (Arabic, Hebrew, Persian, Urdu) are put in the order they are seen,
// and Arabic letters take their joining forms (initial, medial, final, isolated, and the
// lam-alef ligatures) from the presentation-form characters, all by FriBiDi. Characters past
// the 16-bit range the kit draws (emoji) can be handed to `standIn`, which names the character
// that stands for each.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbitone {

// True when `utf8` holds nothing that shaping would change: the common case, checked without
// decoding.
bool needsNoShaping(std::string_view utf8);

// The text as drawn, UTF-8. `standIn` (may be empty) maps a character above U+FFFF to the one
// drawn in its place; without it such a character is left as it is.
std::string shapedForDrawing(std::string_view utf8,
                             const std::function<char32_t(char32_t)>& standIn = {});

// UTF-8 to code points and back; malformed bytes read as U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

}  // namespace orbitone
