#pragma once
// The window's fonts: one family in three sizes, with fallbacks found through fontconfig for
// any character the window has been asked to show (a Greek, Cyrillic or CJK song name shows in
// whatever installed font covers it). Text is noted as it is drawn; a character not seen before
// has the atlas rebuilt once before the next frame, so the steady state allocates nothing.
#include <bitset>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <imgui.h>

namespace orbitone {

class WindowFonts {
 public:
  enum class Size { Small, Body, Title };
  static constexpr float kSmallPixels = 13.0f;
  static constexpr float kBodyPixels = 15.0f;
  static constexpr float kTitlePixels = 20.0f;

  WindowFonts();
  ~WindowFonts();
  WindowFonts(const WindowFonts&) = delete;
  WindowFonts& operator=(const WindowFonts&) = delete;

  // Marks every character of `utf8` as wanted.
  void note(std::string_view utf8);
  // `utf8` as it is drawn, noted: right-to-left runs in the order they are seen, Arabic in its
  // joining forms, and characters past U+FFFF (emoji) as private-use characters whose glyphs
  // this atlas draws from a font that has them. The text itself in the usual case; a shaped
  // text stays valid until the next rebuild.
  std::string_view shaped(std::string_view utf8);
  // The private-use character drawn for `codepoint` (above U+FFFF), given out once each.
  char32_t standInFor(char32_t codepoint);
  bool needsRebuild(float scale) const { return dirty_ || scale != builtScale_; }
  // Rebuilds the atlas at `scale` (the caller re-uploads the texture).
  void rebuild(float scale);

  ImFont* font(Size size) const { return fonts_[static_cast<int>(size)]; }
  // The files in use, base first (for the log and the docs).
  std::vector<std::string> files() const;

 private:
  struct Face {
    std::string file;
    int index = 0;
    void* charset = nullptr;  // FcCharSet*, to tell which characters it has
  };
  void addFallbackFor(unsigned codepoint);
  bool covered(unsigned codepoint) const;
  // After the atlas is built: draws the stand-ins' glyphs into the rectangles kept for them.
  void addStandInGlyphs(const float* pixels, float scale);
  void drawStandInGlyphs();

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> shapedTexts_;
  std::map<char32_t, char32_t> standIns_;  // emoji and other characters past U+FFFF
  struct StandInGlyph {
    int rect = -1;
    char32_t codepoint = 0;
    std::string file;
    int index = 0;
    float pixels = 0.0f;
  };
  std::vector<StandInGlyph> standInGlyphs_;

  std::vector<Face> faces_;
  std::bitset<0x10000> seen_;
  std::vector<unsigned> missing_;  // seen, not covered: looked up at the next rebuild
  ImVector<ImWchar> ranges_;
  ImFont* fonts_[3] = {nullptr, nullptr, nullptr};
  float builtScale_ = 0.0f;
  bool dirty_ = true;
};

}  // namespace orbitone
