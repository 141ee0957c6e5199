#include "window/WindowFonts.h"

#include <fontconfig/fontconfig.h>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What names use most, and the shapes the window draws with text.
constexpr ImWchar kBaseRanges[] = {
    0x0020, 0x024F,  // Latin, Latin-1, Latin Extended A and B
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic
    0x2000, 0x206F,  // punctuation (dashes, quotes, ellipsis)
    0x2190, 0x21FF,  // arrows (shortcut names)
    0x25A0, 0x25FF,  // geometric shapes (the play and pause marks of text buttons)
    0,
};

// The best installed face for `pattern`, or an empty face.
bool matchFace(FcPattern* pattern, std::string& file, int& index, FcCharSet** charset) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (!match) return false;
  FcChar8* path = nullptr;
  int faceIndex = 0;
  FcCharSet* set = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
    index = faceIndex;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &set) == FcResultMatch && charset)
      *charset = FcCharSetCopy(set);
  }
  FcPatternDestroy(match);
  return ok;
}

// Decodes one UTF-8 character at `i`; malformed bytes read as U+FFFD and move on by one.
unsigned nextCodepoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  unsigned cp = b & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

WindowFonts::WindowFonts() {
  if (!FcInit()) logWarning("Font lookup (fontconfig) could not start; using ", kFallbackFile);
  Face base;
  FcCharSet* set = nullptr;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (pattern && matchFace(pattern, base.file, base.index, &set)) base.charset = set;
  if (pattern) FcPatternDestroy(pattern);
  if (base.file.empty()) base.file = kFallbackFile;
  faces_.push_back(base);
  for (ImWchar c = 0x20; c < 0x7F; ++c) seen_.set(c);
}

WindowFonts::~WindowFonts() {
  for (Face& f : faces_)
    if (f.charset) FcCharSetDestroy(static_cast<FcCharSet*>(f.charset));
}

std::vector<std::string> WindowFonts::files() const {
  std::vector<std::string> out;
  for (const Face& f : faces_) out.push_back(f.file);
  return out;
}

void WindowFonts::note(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned cp = nextCodepoint(utf8, i);
    if (cp >= 0x10000 || seen_.test(cp)) continue;
    seen_.set(cp);
    dirty_ = true;
    if (!covered(cp)) missing_.push_back(cp);
  }
}

bool WindowFonts::covered(unsigned codepoint) const {
  for (const Face& f : faces_)
    if (f.charset && FcCharSetHasChar(static_cast<FcCharSet*>(f.charset), codepoint)) return true;
  return false;
}

void WindowFonts::addFallbackFor(unsigned codepoint) {
  if (covered(codepoint)) return;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return;
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codepoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  Face face;
  FcCharSet* set = nullptr;
  if (matchFace(pattern, face.file, face.index, &set) && set && FcCharSetHasChar(set, codepoint)) {
    face.charset = set;
    bool known = false;
    for (const Face& f : faces_) known = known || (f.file == face.file && f.index == face.index);
    if (!known) {
      logInfo("Font fallback for U+", std::hex, codepoint, std::dec, ": ", face.file);
      faces_.push_back(face);
      set = nullptr;
    }
  }
  if (set) FcCharSetDestroy(set);
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
}

void WindowFonts::rebuild(float scale) {
  for (unsigned cp : missing_) addFallbackFor(cp);
  missing_.clear();

  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(kBaseRanges);
  for (unsigned cp = 0x80; cp < 0x10000; ++cp)
    if (seen_.test(cp)) builder.AddChar(static_cast<ImWchar>(cp));
  ranges_.clear();
  builder.BuildRanges(&ranges_);

  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  const float pixels[3] = {kSmallPixels, kBodyPixels, kTitlePixels};
  for (int size = 0; size < 3; ++size) {
    ImFont* first = nullptr;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
      ImFontConfig cfg;
      cfg.FontNo = faces_[i].index;
      cfg.MergeMode = first != nullptr;
      cfg.OversampleH = 2;
      cfg.PixelSnapH = i == 0;
      ImFont* f = atlas->AddFontFromFileTTF(faces_[i].file.c_str(), pixels[size] * scale, &cfg,
                                            ranges_.Data);
      if (!first) first = f;
    }
    fonts_[size] = first ? first : atlas->AddFontDefault();
  }
  if (!atlas->Build()) logWarning("The window's fonts could not be built");
  ImGui::GetIO().FontDefault = fonts_[static_cast<int>(Size::Body)];
  builtScale_ = scale;
  dirty_ = false;
}

}  // namespace orbitone
