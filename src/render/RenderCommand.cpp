#include "render/RenderCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioProbe.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "platform/audio/FileUrl.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/media/MediaTagReader.h"
#include "platform/media/MovieSink.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingResult.h"
#include "platform/media/SoundFileRecorder.h"
#include "platform/media/SoundFileSink.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "player/Script.h"
#include "recording/RecordingSession.h"
#include "recording/ScriptRecordingSettings.h"
#include "recording/VideoResolution.h"
#include "render/RenderOutput.h"
#include "render/RenderScratch.h"
#include "screen/AppCore.h"
#include "screen/DemoSong.h"
#include "screen/ScreenVisualSets.h"
#include "spatial/ReverbController.h"

namespace orbitone {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The app's own rows stop at 2048x1152; a render's fourth is true 4K.
constexpr RenderSize kResolutions[] = {{640, 480}, {1280, 720}, {1920, 1080}, {3840, 2160}};

// Bits a pixel of each frame gets by default: enough for the visualizer's thin glowing lines
// to stay clean (measured by the encode's PSNR against its source); the faster preset used
// above 720p needs a little more for the same quality.
double bitsPerPixel(int width, int height) {
  return static_cast<long>(width) * height > 1280L * 720L ? 0.16 : 0.14;
}

bool parseBitRate(const std::string& text, int& out) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value) || value <= 0) return false;
  std::string unit(end);
  if (unit == "k" || unit == "K")
    value *= 1e3;
  else if (unit == "m" || unit == "M")
    value *= 1e6;
  else if (!unit.empty())
    return false;
  if (value < 1e5 || value > 2e8) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int renderVideoBitRate(const RenderOptions& o) {
  if (o.videoBitRate > 0) return o.videoBitRate;
  const double bits = bitsPerPixel(o.width, o.height) * o.width * o.height * o.fps * o.quality;
  return static_cast<int>(std::clamp(bits, 2e5, 1.5e8));
}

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
               "                       [--data-dir DIR]\n"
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
           "  --audio-only       the sound alone, no picture; OUT's extension picks the file:\n"
           "                     .m4a (AAC), .wav (PCM), .flac (FLAC), .mp3 (MP3)\n"
           "  --force, -y        replace OUT if it exists\n"
           "  --data-dir DIR     the data folder the run's scratch folder goes in\n";
  }();
  return text.c_str();
}

ParsedRenderCommand parseRenderCommand(const std::vector<std::string>& args) {
  ParsedRenderCommand parsed;
  RenderOptions& o = parsed.options;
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
      o.help = true;
    } else if (a == "-o" || a == "--output") {
      if (auto* v = value(i)) o.output = *v;
    } else if (a == "--res") {
      if (auto* v = value(i)) {
        char* end = nullptr;
        long r = std::strtol(v->c_str(), &end, 10);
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
        if (*end || v->empty() || n < 1 || n > 99)
          parsed.error = "--preset takes a preset number, e.g. 3";
        else
          o.preset = static_cast<int>(n);
      }
    } else if (a == "--force" || a == "-y") {
      o.replace = true;
    } else if (a == "--audio-only") {
      o.audioOnly = true;
    } else if (a == "--data-dir") {
      if (auto* v = value(i)) o.dataDir = *v;
    } else if (!a.empty() && a[0] == '-') {
      parsed.error = "unknown option: " + a;
    } else {
      o.songs.push_back(a);
    }
  }
  if (parsed.error.empty() && o.output.empty() && !o.help) parsed.error = "render needs -o OUT";
  if (parsed.error.empty() && o.audioOnly && !o.help && SoundFileSink::kindOf(o.output).empty())
    parsed.error = "--audio-only writes .m4a, .wav, .flac or .mp3, chosen by OUT's extension";
  if (parsed.error.empty() && o.preset > 0) {
    const VisualSet set = visualSetFromName(o.visual.empty() ? "lines" : o.visual).value();
    const int count = presetCount(set);
    if (count == 0)
      parsed.error =
          std::string("--preset: the visual set ") + visualSetName(set) + " has no presets";
    else if (o.preset > count)
      parsed.error = std::string("--preset: ") + visualSetName(set) + " has presets 1 to " +
                     std::to_string(count);
  }
  if (parsed.error.empty() && !o.reverb.empty()) {
    bool known = false;
    for (const auto& op : ReverbController::operations())
      if (strcasecmp(std::string(op.name).c_str(), o.reverb.c_str()) == 0) known = true;
    if (!known) parsed.error = "unknown reverb preset: " + o.reverb;
  }
  return parsed;
}

namespace {

struct ReadableSong {
  std::string path;  // what the player is given: the file, or a link to it under a free name
  std::string name;
  double seconds;
};

// Checks each song up front (its container and its first sound, not the whole file), so that
// a song that cannot be read is reported at once and the others still render; the player then
// decodes each song once, as it plays it.
std::vector<ReadableSong> readableSongs(const std::vector<std::string>& songs) {
  std::vector<ReadableSong> out;
  for (const std::string& song : songs) {
    std::string why;
    std::string path = fs::absolutePath(song, &why);
    if (path.empty()) {
      std::fprintf(stderr, "orbitone: cannot read %s: %s (skipped)\n", song.c_str(), why.c_str());
      continue;
    }
    std::error_code ec;
    AudioProbe probe;
    if (!stdfs::is_regular_file(path, ec))
      probe.error = stdfs::exists(path, ec) ? "not a file" : "no such file";
    else
      probe = probeAudioFile(path, audioTypeForName(path));
    if (!probe.readable) {
      std::fprintf(stderr, "orbitone: cannot read %s: %s (skipped %s)\n",
                   fs::fileName(path).c_str(), probe.error.c_str(), song.c_str());
      continue;
    }
    out.push_back({path, fs::fileName(path), probe.seconds});
  }
  return out;
}

// The song list holds each file name once; a later song of the same name (from another folder,
// or given twice) plays through a link in the scratch folder named "NAME (2).mp3", so every
// song given is played. Returns false with `error` set when a link cannot be made.
bool giveUniqueNames(std::vector<ReadableSong>& songs, const std::string& scratch,
                     std::string& error) {
  std::set<std::string> taken;
  const stdfs::path links = stdfs::path(scratch) / "songs";
  for (ReadableSong& song : songs) {
    if (taken.insert(song.name).second) continue;
    const stdfs::path original(song.name);
    for (int n = 2;; ++n) {
      std::string name =
          original.stem().string() + " (" + std::to_string(n) + ")" + original.extension().string();
      if (!taken.insert(name).second) continue;
      std::error_code ec;
      stdfs::create_directories(links, ec);
      stdfs::create_symlink(song.path, links / name, ec);
      if (ec) {
        error = "cannot link " + song.path + " into " + links.string() + ": " + ec.message();
        return false;
      }
      song.path = (links / name).string();
      song.name = name;
      break;
    }
  }
  return true;
}

// Steps frames with short pauses until `done` holds or `seconds` of wall time pass: loading
// happens on worker threads in wall time.
bool stepUntil(Runtime& runtime, const std::function<bool()>& done, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A song that was read up front loads again within this much wall time; one that does not has
// gone missing during the run.
constexpr double kSongLoadSeconds = 60.0;

// The file is named after its songs: the title given, else the songs' titles (their file names
// when untagged) joined; the artists, each once.
MediaTags renderTags(const std::vector<ReadableSong>& songs, const std::string& title) {
  MediaTags tags;
  std::vector<std::string> artists;
  for (const ReadableSong& song : songs) {
    MediaTags own = readMediaTags(song.path);
    if (own.title.empty()) own.title = stdfs::path(song.name).stem().string();
    if (!tags.title.empty()) tags.title += " / ";
    tags.title += own.title;
    if (!own.artist.empty() &&
        std::find(artists.begin(), artists.end(), own.artist) == artists.end())
      artists.push_back(own.artist);
  }
  if (!title.empty()) tags.title = title;
  for (const std::string& artist : artists)
    tags.artist += (tags.artist.empty() ? "" : ", ") + artist;
  return tags;
}

// Waits for the encoder (frames go on, so the player's own finishing steps run), then moves the
// file to OUT. Returns the exit code.
int finishRender(Runtime& runtime, RecordingSession* session, const RenderOptions& options,
                 bool midLine) {
  std::optional<RecordingSession::Outcome> outcome;
  if (session) session->onFinished([&outcome](const auto& finished) { outcome = finished; });
  // The session reports the written file as an event in a frame; frames go on meanwhile, so
  // the player's own finishing steps run too.
  while (session && !outcome) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!outcome || !outcome->succeeded()) {
    std::fprintf(stderr, "%sorbitone: the recording failed: %s; nothing rendered\n",
                 midLine ? "\n" : "",
                 outcome && !outcome->error.empty() ? outcome->error.c_str() : "no recorder");
    return 1;
  }
  const std::string& out = options.output;
  if (std::string why = placeOutput(outcome->path, out, options.replace); !why.empty()) {
    std::fprintf(stderr, "orbitone: cannot move %s to %s: %s\n", outcome->path.c_str(), out.c_str(),
                 why.c_str());
    return 1;
  }
  std::printf("orbitone: wrote %s (%.1f s)\n", out.c_str(), mediaSeconds(out));
  return 0;
}

}  // namespace

int runRender(const RenderOptions& given) {
  // Every path given is made absolute once, here: a working folder removed under the run is
  // said plainly instead of failing later, somewhere deep in the run.
  RenderOptions options = given;
  std::string why;
  options.output = fs::absolutePath(given.output, &why);
  if (options.output.empty()) {
    std::fprintf(stderr, "orbitone: cannot write %s: %s; nothing rendered\n", given.output.c_str(),
                 why.c_str());
    return 1;
  }
  if (std::string refused = refusedOutput(options.output, options.replace); !refused.empty()) {
    std::fprintf(stderr, "orbitone: %s; nothing rendered\n", refused.c_str());
    return 1;
  }
  // The run keeps its files in a scratch folder of its own inside the data folder, so the
  // player's stored playlists are neither played nor written.
  const std::string dataDir = options.dataDir.empty() ? DataFolders::persistent() : options.dataDir;
  const std::string root = fs::absolutePath(dataDir, &why);
  if (root.empty()) {
    std::fprintf(stderr, "orbitone: cannot use %s as the data folder: %s; nothing rendered\n",
                 dataDir.c_str(), why.c_str());
    return 1;
  }
  RenderScratch scratch(root);
  if (scratch.path().empty()) {
    std::fprintf(stderr, "orbitone: %s\n", scratch.error().c_str());
    return 1;
  }
  DataFolders::setDataDir(scratch.path());

  std::vector<std::string> songs = options.songs;
  if (songs.empty()) {
    std::string demo = DataFolders::join(DataFolders::persistent(), "orbitone-demo.mp3");
    DemoSongOptions demoOptions;
    demoOptions.seconds = options.demoSeconds;
    std::string error = ensureDemoSong(demo, demoOptions);
    if (!error.empty()) {
      std::fprintf(stderr, "orbitone: cannot make the demo song: %s\n", error.c_str());
      DataFolders::setDataDir("");
      return 1;
    }
    songs.push_back(demo);
  }
  std::vector<ReadableSong> playlist = readableSongs(songs);
  if (playlist.empty()) {
    std::fprintf(stderr, "orbitone: no song could be read; nothing rendered\n");
    DataFolders::setDataDir("");
    return 1;
  }
  if (std::string error; !giveUniqueNames(playlist, scratch.path(), error)) {
    std::fprintf(stderr, "orbitone: %s\n", error.c_str());
    DataFolders::setDataDir("");
    return 1;
  }
  double totalSeconds = 0.0;
  for (const auto& s : playlist) totalSeconds += s.seconds;

  MovieSink::useFastAudioCoder(true);

  int exitCode = 1;
  {
    AppCore::Options coreOptions;
    coreOptions.audio.device = AudioEngine::Device::Headless;
    // Frames are drawn on the CPU straight into the encoder's planes: no GPU needed, and
    // faster than a software GL rasteriser by several times.
    coreOptions.cpuPictures = !options.audioOnly;
    if (options.orbitSpeedSet) coreOptions.screen.orbit.speed = options.orbitSpeed;
    AppCore core(coreOptions);
    if (!core.audio()) {
      std::fprintf(stderr, "orbitone: no audio mixer available\n");
      MovieSink::useFastAudioCoder(false);
      DataFolders::setDataDir("");
      return 1;
    }
    Runtime& runtime = core.runtime();
    ScreenParts& parts = core.screen();
    Script& script = *parts.script;
    script.FrameRate = options.fps;
    runtime.clock().setSteppedDt(1.0 / std::max(1, script.FrameRate));
    runtime.step();  // the screen loads: start-up

    // The app's resolution rows stop at 2048x1152; a render takes any size it is given.
    script.videoWidith = options.width;
    script.videoHeight = options.height;
    script.VideoBitRate = renderVideoBitRate(options);
    if (!options.visual.empty() || options.preset > 0) {
      const VisualSet set = visualSetFromName(options.visual.empty() ? "lines" : options.visual)
                                .value_or(VisualSet::KochLines);
      runtime.step();  // what the switcher turned on at start-up sets itself up first
      showVisualSet(parts.visualSets, set);
      runtime.step();  // and so does the chosen set, before its preset is applied
      if (options.preset > 0) applyVisualPreset(parts.visualSets, set, options.preset);
    }
    if (!options.reverb.empty()) {
      for (const auto& op : ReverbController::operations())
        if (strcasecmp(std::string(op.name).c_str(), options.reverb.c_str()) == 0)
          (parts.reverb->*op.call)();
    }

    // The scratch folder has no stored playlists, so the list is exactly the songs given.
    script.ClearAllSongs();
    for (const auto& s : playlist) script.AddSong(s.path);
    script.startRoutine(script.PlaySong(script._currentPlayList.GetSong(0)));
    AudioSource& source = *parts.songSource;
    const std::string firstName = playlist.front().name;
    if (!stepUntil(
            runtime, [&] { return source.clip() && source.clip()->name() == firstName; },
            kSongLoadSeconds)) {
      std::fprintf(stderr, "orbitone: the first song did not load\n");
    } else {
      // One recording session either way; it reports the written file as an event.
      std::shared_ptr<RecordingSession> session;
      if (options.audioOnly) {
        // The mix alone into the kind of file OUT names: no picture track, nothing rendered.
        // The song starts over at the level the app records at, as its own recording does.
        source.stop();
        source.setTime(0.0f);
        source.setVolume(script_recording::kVolumeWhileRecording);
        source.setPitch(options.pitch);
        source.play();
        auto sound = std::make_shared<SoundFileRecorder>(
            scratch.path() + "/sound" + SoundFileSink::kindOf(options.output),
            core.audio()->sampleRate(), core.audio()->speakerMode(),
            script_recording::kSoundAudioBitRate);
        sound->setTags(renderTags(playlist, options.title));
        // The song was set up above as the render wants it: the session changes nothing.
        session = RecordingSession::start({.runtime = &runtime,
                                           .listener = parts.listener,
                                           .recorder = std::move(sound),
                                           .playback = {}});
      } else {
        script.StartVideoRecord();
        session = script.videoRecording;
        // The app lifts the pitch while it records; a render plays the songs as asked.
        source.setPitch(options.pitch);
        if (session) session->recorder()->setTags(renderTags(playlist, options.title));
      }
      const std::shared_ptr<Recorder> recorder = session ? session->recorder() : nullptr;

      const int songCount = static_cast<int>(playlist.size());
      const std::string lastName = playlist.back().name;
      auto wallStart = Clock::now();
      auto lastReport = wallStart;
      auto lastProgress = wallStart;
      float lastTime = -1.0f;
      double doneSeconds = 0.0;  // song time of songs finished so far
      int previousIndex = script._currentIndex;
      bool reachedLast = false;
      bool stalled = false;
      const bool interactive = ::isatty(STDERR_FILENO) != 0;
      int lastTenth = 0;
      while (recorder && !recorder->result()->done()) {
        // The next song decodes in wall time; stepping meanwhile would record that time as a
        // gap between the songs (the faster the frames, the longer), so wait for it instead.
        if (const auto& load = script.pendingLoad(); load && !load->done()) load->wait();
        runtime.step();
        // Give the encoder room: a render runs faster than real time, a recording must not.
        recorder->waitForRoom();
        if (script._currentIndex != previousIndex) {
          if (previousIndex >= 0 && previousIndex < songCount)
            doneSeconds += playlist[static_cast<std::size_t>(previousIndex)].seconds;
          // Repeat-all wraps to the first song after the last: the run is over.
          if (reachedLast && script._currentIndex == 0) break;
          previousIndex = script._currentIndex;
        }
        bool onLast = source.clip() && source.clip()->name() == lastName &&
                      script._currentIndex == songCount - 1;
        if (onLast) reachedLast = true;
        if (onLast && source.time() >= static_cast<float>(source.clip()->lengthSeconds()) - 1e-3f)
          break;
        auto now = Clock::now();
        if (source.isPlaying() && source.time() != lastTime) {
          lastTime = source.time();
          lastProgress = now;
        } else if (now - lastProgress > std::chrono::duration<double>(kSongLoadSeconds)) {
          stalled = true;
          break;
        }
        if (now - lastReport > std::chrono::milliseconds(500)) {
          lastReport = now;
          double played = std::min(totalSeconds, doneSeconds + source.time());
          double wall = std::chrono::duration<double>(now - wallStart).count();
          int percent = static_cast<int>(100.0 * played / totalSeconds);
          // A terminal gets one line rewritten in place; a log file a line every tenth.
          if (interactive) {
            std::fprintf(stderr, "\rorbitone: rendering %3d%% (%.1fx real time)  ", percent,
                         wall > 0 ? played / wall : 0.0);
            std::fflush(stderr);
          } else if (percent / 10 > lastTenth) {
            lastTenth = percent / 10;
            std::fprintf(stderr, "orbitone: rendering %3d%% (%.1fx real time)\n", percent,
                         wall > 0 ? played / wall : 0.0);
          }
        }
      }
      const bool failedEarly = !recorder || recorder->result()->done();
      if (stalled) {
        const int index = std::clamp(script._currentIndex, 0, songCount - 1);
        std::fprintf(stderr, "%sorbitone: %s did not load (see the log above); stopped\n",
                     interactive ? "\n" : "",
                     playlist[static_cast<std::size_t>(index)].name.c_str());
      } else if (!failedEarly) {
        double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        std::fprintf(stderr, "%sorbitone: rendering 100%% (%.1fx real time)\n",
                     interactive ? "\r" : "", wall > 0 ? totalSeconds / wall : 0.0);
      }

      if (stalled) {
        // What was recorded stops short of the songs given: no output rather than a cut one.
        if (options.audioOnly)
          session->cancel();
        else
          script.CancelRecord();
      } else {
        if (options.audioOnly)
          session->stop();
        else
          script.StopVideoRecord();
        exitCode = finishRender(runtime, session.get(), options, interactive && failedEarly);
      }
    }
  }
  MovieSink::useFastAudioCoder(false);
  DataFolders::setDataDir("");
  return exitCode;
}

}  // namespace orbitone
