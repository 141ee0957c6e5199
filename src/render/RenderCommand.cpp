/*
 * Turns the words after "render" into a RenderOptions, builds the help text and works out the
 * video bit rate. parseRenderCommand reads the words once from left to right, checks each value on
 * its own, and only then runs the checks that need several options together, so options may come
 * in any order. The first problem found ends up in `error`, and the options are meant for use only
 * while that is empty. The reverb presets are read from one list by both the help and the parser,
 * so a preset the help names is one the parser accepts.
 */
#include "render/RenderCommand.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/media/SoundFileSink.h"
#include "screen/ScreenConfig.h"
#include "screen/ScreenVisualSets.h"
#include "spatial/ReverbController.h"

namespace orbitone {

namespace {

// The app's own rows stop at 2048x1152; a render's fourth is true 4K.
constexpr RenderSize kResolutions[] = {{640, 480}, {1280, 720}, {1920, 1080}, {3840, 2160}};

// Bits a pixel of each frame gets by default: enough for the visualizer's thin glowing lines
// to stay clean (measured by the encode's PSNR against its source); the faster preset used
// above 720p needs a little more for the same quality.
double bitsPerPixel(int width, int height) {
  // The comparison is strict: 1280x720 itself still gets 0.14, and 1920x1080 gets 0.16. Only the
  // pixel count matters, so a portrait 720x1280 is treated like 1280x720.
  return static_cast<long>(width) * height > 1280L * 720L ? 0.16 : 0.14;
}

// Reads a positive number with an optional k or M in either case, so "2500k" becomes 2500000.
// `out` is written only on success; a refused text leaves the caller's option as it was.
bool parseBitRate(const std::string& text, int& out) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod leaves `end` at the start when it finds no number, and it also accepts "inf" and "nan",
  // which the isfinite test turns away.
  if (end == text.c_str() || !std::isfinite(value) || value <= 0) return false;
  std::string unit(end);
  if (unit == "k" || unit == "K")
    value *= 1e3;
  else if (unit == "m" || unit == "M")
    value *= 1e6;
  else if (!unit.empty())
    return false;
  // Tested after the unit is applied: "8M" is judged as 8000000, while a bare "8" means 8 bit/s
  // and is refused. The upper limit also keeps the cast to int in range.
  if (value < 1e5 || value > 2e8) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

// A rate from --bitrate is used as given, without the clamp below; 0 means none was asked for.
// Otherwise the rate is bits per pixel times pixels per second times quality: 640x480 at 24 fps
// and normal quality gives 0.14 * 307200 * 24, about 1.03 Mbit/s.
int renderVideoBitRate(const RenderOptions& o) {
  if (o.videoBitRate > 0) return o.videoBitRate;
  const double bits = bitsPerPixel(o.width, o.height) * o.width * o.height * o.fps * o.quality;
  // Holds extreme sizes to 200 kbit/s..150 Mbit/s. A 64x64 render at 24 fps works out at about 14
  // kbit/s and is raised to the lower limit; 7680x4320 at 60 fps in high quality would reach about
  // 637 Mbit/s and is cut to the upper one.
  return static_cast<int>(std::clamp(bits, 2e5, 1.5e8));
}

// The text is built on the first call and kept in a static string, so the returned pointer stays
// good for later calls and the caller must not free it.
const char* renderUsageText() {
  // The sizes, presets and the orbit's pace come from the tables and the configuration they
  // describe, so the help cannot drift from them.
  static const std::string text = [] {
    char orbitSpeed[32];
    std::snprintf(orbitSpeed, sizeof orbitSpeed, "%g", defaultScreenConfig().orbit.speed);
    std::string sizes;
    for (const RenderSize& row : kResolutions)
      sizes += (sizes.empty() ? "" : ", ") + std::to_string(row.width) + "x" +
               std::to_string(row.height);
    std::string presets;
    std::size_t line = 0;
    for (const auto& op : ReverbController::operations()) {
      std::string name(op.name);
      // Breaks the list before a name that would take the line past 60 characters, its trailing
      // space counted. The indent lines the next name up under the first preset.
      if (line + name.size() + 1 > 60) {
        presets += "\n                       ";
        line = 0;
      }
      presets += name + " ";
      line += name.size() + 1;
    }
    return std::string(
               "usage: orbitone render [SONG...] -o OUT [--res 1..4 | --size WxH] [--fps N]\n"
               "                       [--pitch P] [--quality low|normal|high | --bitrate B]\n"
               "                       [--title TEXT] [--reverb PRESET] [--orbit-speed DEG]\n"
               "                       [--visual SET [--preset N]] [--audio-only] [--force]\n"
               "                       [--data-dir DIR] [--verbose]\n"
               "\n"
               "  Plays the songs through the orbiting source and records the visualizer with\n"
               "  everything the listener hears; with no song, the built-in demo song plays.\n"
               "  --res 1..4         ") +
           sizes +
           " (default 1)\n"
           "  --size WxH         any even size, e.g. 1920x1080, 1080x1920, 1080x1080\n"
           "  --fps N            24, 30, 50 or 60 frames a second (default 24)\n"
           "  --pitch P          play the songs at P times their pitch and speed (default 1)\n"
           "  --quality Q        low, normal or high: the video bit rate chosen for the size\n"
           "  --bitrate B        the video bit rate in bit/s, e.g. 8M or 2500k\n"
           "  --title TEXT       the file's title tag (default: the songs' titles)\n"
           "  --reverb PRESET    a reverb preset (case does not matter):\n"
           "                       " +
           presets +
           "\n"
           "  --orbit-speed DEG  degrees the source turns each frame (default " +
           orbitSpeed +
           ")\n"
           "  --visual SET       the visual set shown: box, lines (default), circles, rays, none\n"
           "  --preset N         the set's preset: box 1-3, lines 1-8, circles 1-4, rays 1-3\n"
           "  --loudness LUFS    the file's integrated loudness, -40..-5 (default -14, true peaks\n"
           "                     at most -1 dBTP); off keeps the mix's own level\n"
           "  --visual-gain G    song (default): the visuals measure each song on its own;\n"
           "                     session: the loudest sound so far sets their scale\n"
           "  --audio-only       the sound alone, no picture; OUT's extension picks the file:\n"
           "                     .m4a (AAC), .wav (PCM), .flac (FLAC), .mp3 (MP3)\n"
           "  --force, -y        replace OUT if it exists\n"
           "  --data-dir DIR     the data folder the run's scratch folder goes in\n"
           "  --verbose, -v      every line of the developer log on the terminal\n";
  }();
  return text.c_str();
}

// A repeated option overrides its earlier value, and --res and --size override each other because
// both write width and height. Words that are not options become songs in the order given.
ParsedRenderCommand parseRenderCommand(const std::vector<std::string>& args) {
  ParsedRenderCommand parsed;
  RenderOptions& o = parsed.options;
  // Moves `i` on to the option's value and returns it, or sets the error and returns null when the
  // words have run out. The next word is taken whatever it starts with, which is what lets
  // "--loudness -14" and a negative --orbit-speed work.
  auto value = [&](std::size_t& i) -> const std::string* {
    if (i + 1 >= args.size()) {
      parsed.error = args[i] + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a wrong option elsewhere on the line still sets an error.
      o.help = true;
    } else if (a == "-o" || a == "--output") {
      if (auto* v = value(i)) o.output = *v;
    } else if (a == "--res") {
      if (auto* v = value(i)) {
        char* end = nullptr;
        long r = std::strtol(v->c_str(), &end, 10);
        // `*end` catches trailing text such as "2x"; an empty value reads as 0 and fails the range
        // test. The range test also guards the table index below.
        if (*end || r < 1 || r > static_cast<long>(std::size(kResolutions))) {
          parsed.error = "--res takes 1, 2, 3 or 4";
        } else {
          o.width = kResolutions[r - 1].width;
          o.height = kResolutions[r - 1].height;
        }
      }
    } else if (a == "--size") {
      if (auto* v = value(i)) {
        int w = 0, h = 0;
        char tail = 0;
        // `tail` exists to catch leftovers: sscanf returns 2 for "1920x1080" but 3 for
        // "1920x1080p", so only the bare form passes.
        if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 ||
            w > 7680 || h > 7680 || (w & 1) || (h & 1)) {
          parsed.error = "--size takes WIDTHxHEIGHT, both even, 16..7680 (e.g. 1920x1080)";
        } else {
          o.width = w;
          o.height = h;
        }
      }
    } else if (a == "--fps") {
      if (auto* v = value(i)) {
        if (*v == "24" || *v == "30" || *v == "50" || *v == "60")
          o.fps = std::atoi(v->c_str());
        else
          parsed.error = "--fps takes 24, 30, 50 or 60";
      }
    } else if (a == "--pitch") {
      if (auto* v = value(i)) {
        char* end = nullptr;
        float p = std::strtof(v->c_str(), &end);
        if (*end || !std::isfinite(p) || p < 0.25f || p > 4.0f)
          parsed.error = "--pitch takes a factor from 0.25 to 4 (1: as recorded)";
        else
          o.pitch = p;
      }
    } else if (a == "--quality") {
      if (auto* v = value(i)) {
        if (strcasecmp(v->c_str(), "low") == 0)
          o.quality = 0.5f;
        else if (strcasecmp(v->c_str(), "normal") == 0)
          o.quality = 1.0f;
        else if (strcasecmp(v->c_str(), "high") == 0)
          o.quality = 2.0f;
        else
          parsed.error = "--quality takes low, normal or high";
      }
    } else if (a == "--bitrate") {
      if (auto* v = value(i)) {
        if (!parseBitRate(*v, o.videoBitRate))
          parsed.error = "--bitrate takes bit/s from 100k to 200M, e.g. 8M or 2500k";
      }
    } else if (a == "--title") {
      if (auto* v = value(i)) o.title = *v;
    } else if (a == "--reverb") {
      if (auto* v = value(i)) o.reverb = *v;
    } else if (a == "--orbit-speed") {
      if (auto* v = value(i)) {
        char* end = nullptr;
        float s = std::strtof(v->c_str(), &end);
        if (*end || !std::isfinite(s) || std::abs(s) > 360.0f)
          parsed.error = "--orbit-speed takes degrees per frame, -360..360";
        else {
          o.orbitSpeed = s;
          // 0 is both a valid speed and the field's default, so this flag is what tells a
          // requested 0 from no request.
          o.orbitSpeedSet = true;
        }
      }
    } else if (a == "--visual") {
      if (auto* v = value(i)) {
        o.visual = *v;
        if (!visualSetFromName(o.visual))
          parsed.error = "--visual takes box, lines, circles, rays or none";
      }
    } else if (a == "--preset") {
      if (auto* v = value(i)) {
        char* end = nullptr;
        long n = std::strtol(v->c_str(), &end, 10);
        // Only a rough range here, because --visual may still follow; the set's own preset count
        // is checked after the loop.
        if (*end || v->empty() || n < 1 || n > 99)
          parsed.error = "--preset takes a preset number, e.g. 3";
        else
          o.preset = static_cast<int>(n);
      }
    } else if (a == "--loudness") {
      if (auto* v = value(i)) {
        char* end = nullptr;
        const double lufs = std::strtod(v->c_str(), &end);
        // "off" is tested before the number, since strtod finds no number in it and the next
        // branch would refuse it.
        if (strcasecmp(v->c_str(), "off") == 0) {
          o.normaliseLoudness = false;
        } else if (end == v->c_str() || *end || !std::isfinite(lufs) || lufs < -40.0 ||
                   lufs > -5.0) {
          parsed.error = "--loudness takes LUFS from -40 to -5 (e.g. -14) or off";
        } else {
          // Set again so that a number given after an earlier "off" turns the levelling back on.
          o.normaliseLoudness = true;
          o.loudnessLufs = lufs;
        }
      }
    } else if (a == "--visual-gain") {
      if (auto* v = value(i)) {
        if (strcasecmp(v->c_str(), "song") == 0)
          o.visualGainPerSong = true;
        else if (strcasecmp(v->c_str(), "session") == 0)
          o.visualGainPerSong = false;
        else
          parsed.error = "--visual-gain takes song or session";
      }
    } else if (a == "--force" || a == "-y") {
      o.replace = true;
    } else if (a == "--audio-only") {
      o.audioOnly = true;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--data-dir") {
      if (auto* v = value(i)) o.dataDir = *v;
    } else if (!a.empty() && a[0] == '-') {
      // A word with a leading dash is not taken as a song; a file named that way can be given as
      // "./-name".
      parsed.error = "unknown option: " + a;
    } else {
      o.songs.push_back(a);
    }
  }
  // Asking for help needs no output, so it is let off here and in the --audio-only check; the
  // preset and reverb checks below still apply to it.
  if (parsed.error.empty() && o.output.empty() && !o.help) parsed.error = "render needs -o OUT";
  if (parsed.error.empty() && o.audioOnly && !o.help && SoundFileSink::kindOf(o.output).empty())
    parsed.error = "--audio-only writes .m4a, .wav, .flac or .mp3, chosen by OUT's extension";
  if (parsed.error.empty() && o.preset > 0) {
    // value() holds because a name from --visual was checked when it was read and a bad one left
    // an error that skips this block. The fallback "lines" has to remain a name visualSetFromName
    // knows.
    const VisualSet set = visualSetFromName(o.visual.empty() ? "lines" : o.visual).value();
    const int count = presetCount(set);
    // Handled apart so that a set without presets does not get the message "has presets 1 to 0".
    if (count == 0)
      parsed.error =
          std::string("--preset: the visual set ") + visualSetName(set) + " has no presets";
    else if (o.preset > count)
      parsed.error = std::string("--preset: ") + visualSetName(set) + " has presets 1 to " +
                     std::to_string(count);
  }
  // The comparison ignores case, but o.reverb keeps the user's spelling: "CAVE" is passed on as
  // typed.
  if (parsed.error.empty() && !o.reverb.empty()) {
    bool known = false;
    for (const auto& op : ReverbController::operations())
      if (strcasecmp(std::string(op.name).c_str(), o.reverb.c_str()) == 0) known = true;
    if (!known) parsed.error = "unknown reverb preset: " + o.reverb;
  }
  return parsed;
}

}  // namespace orbitone
