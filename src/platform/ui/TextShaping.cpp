#include "platform/ui/TextShaping.h"

#include <fribidi.h>

namespace orbitone {

namespace {

bool rightToLeftOrArabic(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

bool needsNoShaping(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // Lead bytes of U+0590..U+07FF (Hebrew, Arabic, Syriac, Thaana, N'Ko), of U+0800..U+08FF
    // (0xE0 0xA0..0xA3), of U+FB1D..U+FEFF (0xEF 0xAC..0xBB) and of anything past U+FFFF.
    if (b >= 0xD6 && b <= 0xDF) return false;
    if (b >= 0xF0) return false;
    if (i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if (b == 0xE0 && next >= 0xA0 && next <= 0xA3) return false;
      if (b == 0xEF && next >= 0xAC && next <= 0xBB) return false;
    }
  }
  return true;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80           ? 0
                      : (b >> 5) == 0x6  ? 1
                      : (b >> 4) == 0xE  ? 2
                      : (b >> 3) == 0x1E ? 3
                                         : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
    bool ok = true;
    for (int k = 1; k <= extra && ok; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string shapedForDrawing(std::string_view utf8,
                             const std::function<char32_t(char32_t)>& standIn) {
  if (needsNoShaping(utf8)) return std::string(utf8);
  std::u32string text = decodeUtf8(utf8);
  bool bidi = false;
  for (char32_t c : text) bidi = bidi || rightToLeftOrArabic(c);
  if (bidi && !text.empty()) {
    std::vector<FriBidiChar> logical(text.begin(), text.end());
    std::vector<FriBidiChar> visual(logical.size() + 1, 0);
    // The paragraph's direction comes from its first strong letter, as a reader expects: an
    // Arabic title reads from the right, a Latin title with an Arabic word in it from the left.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                        visual.data(), nullptr, nullptr, nullptr) != 0) {
      text.clear();
      for (std::size_t i = 0; i < logical.size(); ++i)
        // Joining can fold two letters into one ligature; the spare places come back as
        // zero-width characters, which are dropped.
        if (visual[i] != 0xFEFF && visual[i] != 0x200B && visual[i] != 0) text.push_back(visual[i]);
    }
  }
  if (standIn)
    for (char32_t& c : text)
      if (c > 0xFFFF) c = standIn(c);
  return encodeUtf8(text);
}

}  // namespace orbitone
