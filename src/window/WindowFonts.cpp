#include "window/WindowFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/core/Log.h"
#include "platform/ui/TextShaping.h"

// The rasteriser Dear ImGui itself uses, for the few glyphs past its 16-bit characters.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <imstb_truetype.h>

namespace orbitone {

namespace {

// Becomes the base face when fontconfig yields none. It then carries no charset, so covered()
// counts it as having no character.
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// What a character no installed font has is drawn as: a white square, never a question mark.
constexpr ImWchar kMissingGlyph = 0x25A1;
constexpr char32_t kFirstStandIn = 0xE000;
constexpr char32_t kLastStandIn = 0xF8FF;

// A font file read whole, for the rasteriser.
struct FontFile {
  // info points into this buffer, so the buffer must stay unchanged while info is in use; a copied
  // FontFile would still point into the first one's bytes.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
  FontFile(const std::string& path, int index) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that cannot be opened reads as empty and leaves ok false, as does an index the file
    // has no face for.
    if (bytes.empty()) return;
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), index);
    ok = offset >= 0 && stbtt_InitFont(&info, bytes.data(), offset) != 0;
  }
};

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
  // fontconfig expects both substitutions before a match: the configured rules first, then
  // defaults for what is still unset.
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
    // The path and the charset belong to the match, so both are copied before it is destroyed. The
    // caller owns the charset it receives and must release it.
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
  // The lead byte's high bits give the number of bytes that follow. E2 82 AC has two: the mask
  // 0x0F leaves 2, then 0x82, then 0x20AC, the euro sign.
  const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  unsigned cp = b & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: E2 41
      // 42 gives U+FFFD, then A, then B.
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
  // kBaseRanges already holds printable ASCII; marking it seen keeps plain text from asking for a
  // rebuild.
  for (ImWchar c = 0x20; c < 0x7F; ++c) seen_.set(c);
  // The square drawn for a character no font has must itself be in some font.
  seen_.set(kMissingGlyph);
  addFallbackFor(kMissingGlyph);
}

WindowFonts::~WindowFonts() {
  // Each charset has one owner, its entry in faces_.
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
    // The seen_ bit is set by now, so a character is queued at most once.
    if (!covered(cp)) missing_.push_back(cp);
  }
}

std::string_view WindowFonts::shaped(std::string_view utf8) {
  if (needsNoShaping(utf8)) {
    note(utf8);
    return utf8;
  }
  // The transparent hash lets a repeated text be found without building a std::string for the key.
  if (auto it = shapedTexts_.find(utf8); it != shapedTexts_.end()) return it->second;
  std::string drawn = shapedForDrawing(utf8, [this](char32_t c) { return standInFor(c); });
  note(drawn);
  // Map entries do not move when others are added, so views returned earlier survive until
  // rebuild() clears the map.
  return shapedTexts_.emplace(std::string(utf8), std::move(drawn)).first->second;
}

char32_t WindowFonts::standInFor(char32_t codepoint) {
  if (auto it = standIns_.find(codepoint); it != standIns_.end()) return it->second;
  // Places follow the map's size, so entries must not be erased singly: the first is U+E000, the
  // 6400th U+F8FF, and any further character gets the square.
  const char32_t next = kFirstStandIn + static_cast<char32_t>(standIns_.size());
  if (next > kLastStandIn) return kMissingGlyph;
  standIns_.emplace(codepoint, next);
  dirty_ = true;
  return next;
}

bool WindowFonts::covered(unsigned codepoint) const {
  for (const Face& f : faces_)
    if (f.charset && FcCharSetHasChar(static_cast<FcCharSet*>(f.charset), codepoint)) return true;
  return false;
}

void WindowFonts::addFallbackFor(unsigned codepoint) {
  // A face added for an earlier character of the same rebuild may already cover this one.
  if (covered(codepoint)) return;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return;
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codepoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  Face face;
  FcCharSet* set = nullptr;
  // fontconfig returns its closest match even when that font lacks the character, so the charset
  // is checked before the face is accepted.
  if (matchFace(pattern, face.file, face.index, &set) && set && FcCharSetHasChar(set, codepoint)) {
    face.charset = set;
    bool known = false;
    for (const Face& f : faces_) known = known || (f.file == face.file && f.index == face.index);
    if (!known) {
      logInfo("Font fallback for U+", std::hex, codepoint, std::dec, ": ", face.file);
      faces_.push_back(face);
      // faces_ now owns the charset; clearing the pointer keeps it from being released below.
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
  // The faces for the stand-ins are found before the atlas is laid out, so they are in it.
  for (const auto& entry : standIns_) addFallbackFor(entry.first);

  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(kBaseRanges);
  // U+FFFD stays out: what decodes as it (broken text) draws as the missing-glyph square.
  for (unsigned cp = 0x80; cp < 0x10000; ++cp)
    if (seen_.test(cp) && cp != 0xFFFD && (cp < kFirstStandIn || cp > kLastStandIn))
      builder.AddChar(static_cast<ImWchar>(cp));
  // The atlas reads these ranges only when it is built, so they live in a member and must not
  // change between the AddFont calls and Build().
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
      // The first face that loads creates the font and later ones merge into it, so a character in
      // several faces is drawn from the earliest.
      cfg.MergeMode = first != nullptr;
      cfg.OversampleH = 2;
      cfg.PixelSnapH = i == 0;
      ImFont* f = atlas->AddFontFromFileTTF(faces_[i].file.c_str(), pixels[size] * scale, &cfg,
                                            ranges_.Data);
      if (!first) first = f;
    }
    fonts_[size] = first ? first : atlas->AddFontDefault();
  }
  // This needs the fonts made above, and must precede Build(), which packs the reserved
  // rectangles.
  addStandInGlyphs(pixels, scale);
  if (!atlas->Build()) logWarning("The window's fonts could not be built");
  drawStandInGlyphs();
  for (ImFont* font : fonts_) {
    font->FallbackChar = kMissingGlyph;
    font->BuildLookupTable();
  }
  // Shaped texts name stand-ins by their place in this atlas; they are made again as drawn.
  shapedTexts_.clear();
  ImGui::GetIO().FontDefault = fonts_[static_cast<int>(Size::Body)];
  builtScale_ = scale;
  dirty_ = false;
}

void WindowFonts::addStandInGlyphs(const float* pixels, float scale) {
  standInGlyphs_.clear();
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  for (const auto& [codepoint, standIn] : standIns_) {
    const Face* face = nullptr;
    for (const Face& f : faces_)
      if (f.charset && FcCharSetHasChar(static_cast<FcCharSet*>(f.charset), codepoint)) {
        face = &f;
        break;
      }
    if (!face) continue;  // no font has it: the square is drawn
    FontFile file(face->file, face->index);
    const FontFile base(faces_.front().file, faces_.front().index);
    if (!file.ok || !base.ok) continue;
    for (int size = 0; size < 3; ++size) {
      const float px = pixels[size] * scale;
      const float s = stbtt_ScaleForPixelHeight(&file.info, px);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
      stbtt_GetCodepointBitmapBox(&file.info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1,
                                  &y1);
      stbtt_GetCodepointHMetrics(&file.info, static_cast<int>(codepoint), &advance, &bearing);
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&base.info, &ascent, &descent, &gap);
      // The glyph is set on the base font's baseline, not its own face's, to line up with the text
      // around it. A scaled ascent of 13.9 gives 14.
      const float baseline = static_cast<float>(
          static_cast<int>(ascent * stbtt_ScaleForPixelHeight(&base.info, px) + 1));
      // An empty outline still reserves one pixel, so the rectangle never has a zero side.
      const int rect = atlas->AddCustomRectFontGlyph(
          fonts_[size], static_cast<ImWchar>(standIn), std::max(1, x1 - x0), std::max(1, y1 - y0),
          static_cast<float>(advance) * s,
          ImVec2(static_cast<float>(x0), baseline + static_cast<float>(y0)));
      standInGlyphs_.push_back({rect, codepoint, face->file, face->index, px});
    }
  }
}

void WindowFonts::drawStandInGlyphs() {
  if (standInGlyphs_.empty()) return;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // ImGui keeps this RGBA copy and returns it for later RGBA requests, so pixels written here
  // reach a texture uploaded from it.
  atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels) return;
  std::string loaded;
  int loadedIndex = -1;
  std::unique_ptr<FontFile> file;
  for (const StandInGlyph& glyph : standInGlyphs_) {
    const ImFontAtlasCustomRect* rect = atlas->GetCustomRectByIndex(glyph.rect);
    if (!rect || !rect->IsPacked()) continue;
    // The three sizes of a character follow each other and share a face, so its file is read once
    // for them.
    if (!file || glyph.file != loaded || glyph.index != loadedIndex) {
      file = std::make_unique<FontFile>(glyph.file, glyph.index);
      loaded = glyph.file;
      loadedIndex = glyph.index;
    }
    if (!file->ok) continue;
    const float s = stbtt_ScaleForPixelHeight(&file->info, glyph.pixels);
    std::vector<unsigned char> alpha(static_cast<std::size_t>(rect->Width) * rect->Height, 0);
    stbtt_MakeCodepointBitmap(&file->info, alpha.data(), rect->Width, rect->Height, rect->Width, s,
                              s, static_cast<int>(glyph.codepoint));
    for (int y = 0; y < rect->Height; ++y)
      for (int x = 0; x < rect->Width; ++x) {
        unsigned char* out =
            pixels + (static_cast<std::size_t>(rect->Y + y) * width + rect->X + x) * 4;
        // White pixels with coverage in alpha take on the text colour when drawn, like the other
        // glyphs.
        out[0] = out[1] = out[2] = 255;
        out[3] = alpha[static_cast<std::size_t>(y) * rect->Width + x];
      }
  }
}

}  // namespace orbitone
