#pragma once
// `orbitone render SONG [SONG...] -o OUT [--res 1..4 | --size WxH] [--fps N] [--pitch P]
//                 [--quality Q | --bitrate B] [--title T] [--reverb PRESET] [--orbit-speed DEG]
//                 [--loudness LUFS|off] [--visual-gain song|session] [--audio-only]
//                 [--force] [--data-dir DIR]`
// drives the screen headless as a user would: adds the songs, plays, records, steps until the
// last song ends, stops, waits for the file and moves it to OUT. With no song, the built-in
// demo song plays. The run's files live in a scratch folder of its own inside the data folder.
#include <string>
#include <vector>

namespace orbitone {

struct RenderOptions {
  std::vector<std::string> songs;
  std::string output;
  int width = 640;  // --res rows and --size set both
  int height = 480;
  int fps = 24;
  float pitch = 1.0f;    // the songs' own pitch and speed unless asked
  int videoBitRate = 0;  // 0: chosen by size, frame rate and quality
  float quality = 1.0f;  // low 0.5, normal 1, high 2: scales the chosen bit rate
  std::string title;     // empty: from the songs' tags
  std::string reverb;    // a preset operation such as "cave"; empty keeps the screen's
  bool orbitSpeedSet = false;
  float orbitSpeed = 0.0f;
  bool audioOnly = false;
  // The integrated loudness the file is brought to (one gain, then a true-peak limiter);
  // --loudness off keeps the mix's own level.
  bool normaliseLoudness = true;
  double loudnessLufs = -14.0;
  // --visual-gain song: the analysers measure each song on its own, so every song lights the
  // screen; session: the loudest sound of the whole render sets the scale, as in the app.
  bool visualGainPerSong = true;
  std::string visual;    // a visual set ("box", "lines", "circles", "rays", "none"); empty: lines
  int preset = 0;        // that set's preset, 1..; 0 keeps the set's own start
  bool replace = false;  // --force / -y: an existing OUT is replaced
  std::string dataDir;
  double demoSeconds = 24.0;
  bool help = false;
  bool verbose = false;  // the terminal shows every line of the developer log
};

struct ParsedRenderCommand {
  RenderOptions options;
  std::string error;  // non-empty: usage error
};

// `args` are the words after "render".
ParsedRenderCommand parseRenderCommand(const std::vector<std::string>& args);
const char* renderUsageText();
// The size `--res row` (1..4) renders at.
struct RenderSize {
  int width, height;
};
// The video bit rate a render uses: --bitrate, else chosen by size, frame rate and quality.
int renderVideoBitRate(const RenderOptions& options);
// Returns the process exit code: 0 written, 1 nothing could be rendered.
int runRender(const RenderOptions& options);

}  // namespace orbitone
