/*
 * Turns a command line into a RenderOptions and renders the songs to a file without a window or
 * sound card. runRender points the data folder at a scratch folder, decodes every song once for
 * its length and gives each a unique name. It then builds the player's screen on a stepped clock
 * and steps it while a Recorder collects the frames. The loop's bookkeeping needs the player's
 * list and the local playlist to hold the same songs in the same order under the same names. Only
 * finishRender writes OUT, after the encoder is done, so a failed or stalled run leaves no cut
 * file there.
 */
#include "app/RenderCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "app/RenderOutput.h"
#include "app/RenderScratch.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingResult.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "player/Script.h"
#include "screen/DemoSong.h"
#include "screen/Screen.h"
#include "spatial/ReverbController.h"
#include "spatial/Sorround.h"

namespace orbitone {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* renderUsageText() {
  return "usage: orbitone render [SONG...] -o OUT.mp4 [--res 1..4] [--reverb PRESET]\n"
         "                       [--orbit-speed DEG] [--audio-only] [--force] [--data-dir DIR]\n"
         "\n"
         "  Plays the songs through the orbiting source and records the visualizer with\n"
         "  everything the listener hears; with no song, the built-in demo song plays.\n"
         "  --res 1..4         640x480, 1280x720, 1920x1080, 3840x2160 (default 1)\n"
         "  --reverb PRESET    a reverb preset, e.g. cave, concertHall, Off\n"
         "  --orbit-speed DEG  degrees the source turns each frame (default 0.5)\n"
         "  --audio-only       record the sound alone (an MP4 container, .m4a)\n"
         "  --force, -y        replace OUT if it exists\n"
         "  --data-dir DIR     the data folder the run's scratch folder goes in\n";
}

ParsedRenderCommand parseRenderCommand(const std::vector<std::string>& args) {
  ParsedRenderCommand parsed;
  RenderOptions& o = parsed.options;
  // Takes the argument after the option and moves the loop's own index past it, which is why i is
  // a reference. The value is not checked for a leading dash, so "--orbit-speed -2" reads as -2
  // and not as an unknown option.
  auto value = [&](std::size_t& i) -> const std::string* {
    if (i + 1 >= args.size()) {
      parsed.error = args[i] + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  // Stops at the first error, so the message names the earliest mistake and later arguments cannot
  // overwrite it.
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
        // A leftover character rejects "2x", and the range rejects an empty value, which strtol
        // reads as 0.
        if (*end || r < 1 || r > 4)
          parsed.error = "--res takes 1, 2, 3 or 4";
        else
          o.resolution = static_cast<int>(r);
      }
    } else if (a == "--reverb") {
      if (auto* v = value(i)) o.reverb = *v;
    } else if (a == "--orbit-speed") {
      if (auto* v = value(i)) {
        char* end = nullptr;
        float s = std::strtof(v->c_str(), &end);
        // strtof also accepts "nan" and "inf". A NaN compares false with 360, so the range test
        // alone would let it through.
        if (*end || !std::isfinite(s) || std::abs(s) > 360.0f)
          parsed.error = "--orbit-speed takes degrees per frame, -360..360";
        else {
          o.orbitSpeed = s;
          // Tells an explicit speed of 0 from no option at all; runRender leaves the screen's own
          // speed alone unless this is set.
          o.orbitSpeedSet = true;
        }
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
  // Help needs no output file, and an error found earlier keeps its place.
  if (parsed.error.empty() && o.output.empty() && !o.help) parsed.error = "render needs -o OUT";
  if (parsed.error.empty() && !o.reverb.empty()) {
    bool known = false;
    // The same case-blind comparison is used again in runRender, which passes over a name that
    // matches nothing; a misspelt preset has to be caught here.
    for (const auto& op : ReverbController::operations())
      if (strcasecmp(std::string(op.name).c_str(), o.reverb.c_str()) == 0) known = true;
    if (!known) parsed.error = "unknown reverb preset: " + o.reverb;
  }
  return parsed;
}

namespace {

// One playable song. The name must equal the name of the clip the player loads from path, because
// runRender compares the two to learn which song is on.
struct ReadableSong {
  std::string path;  // what the player is given: the file, or a link to it under a free name
  std::string name;
  double seconds;
};

// Decodes each song once up front, so that a song that cannot be read is reported at once
// and the others still render.
std::vector<ReadableSong> readableSongs(const std::vector<std::string>& songs) {
  std::vector<ReadableSong> out;
  for (const std::string& song : songs) {
    std::string path = stdfs::absolute(song).lexically_normal().string();
    auto request = ClipLoader::load("file:///" + path, AudioType::MPEG);
    // The load runs elsewhere, so this polls until it either finishes or reports an error;
    // watching done() alone would miss a failure reported only through error().
    while (!request->done() && request->error().empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!request->error().empty() || !request->clip()) {
      std::fprintf(stderr, "orbitone: cannot read %s: %s (skipped)\n", song.c_str(),
                   request->error().empty() ? "no audio" : request->error().c_str());
      continue;
    }
    out.push_back({path, fs::fileName(path), request->clip()->lengthSeconds()});
  }
  return out;
}

// The song list holds each file name once; a later song of the same name (from another folder,
// or given twice) plays through a link in the scratch folder named "NAME (2).mp3", so every
// song given is played. Returns false with `error` set when a link cannot be made.
bool giveUniqueNames(std::vector<ReadableSong>& songs, const std::string& scratch,
                     std::string& error) {
  // Holds original and invented names alike. For x.mp3 given three times the songs become x.mp3,
  // "x (2).mp3" and "x (3).mp3"; a real "x (2).mp3" coming after those is itself renamed "x (2)
  // (2).mp3".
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
      // A failure here needs no check of its own: a link cannot be made in a missing folder, so
      // the next call replaces ec with its own error.
      stdfs::create_directories(links, ec);
      stdfs::create_symlink(song.path, links / name, ec);
      if (ec) {
        error = "cannot link " + song.path + " into " + links.string() + ": " + ec.message();
        return false;
      }
      // Path and name change together, since the player takes the song's name from the link and
      // the render loop looks for that name.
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
  // The limit is wall time on a steady clock, while each step moves song time by a fixed amount.
  // The condition is tested before the deadline, so one that already holds returns true without a
  // step.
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

// Waits for the encoder (frames go on, so the player's own finishing steps run), then moves the
// file to OUT. Returns the exit code.
int finishRender(Runtime& runtime, const std::shared_ptr<Recorder>& recorder,
                 const RenderOptions& options, bool midLine) {
  // A missing recorder gives a null result, which skips the wait and ends in the failure message
  // below.
  std::shared_ptr<const RecordingResult> result = recorder ? recorder->result() : nullptr;
  while (result && !result->done()) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!result || !result->succeeded()) {
    // midLine says that the cursor still stands on a progress line rewritten in place, so the
    // message first moves to a new line.
    std::fprintf(stderr, "%sorbitone: the recording failed: %s; nothing rendered\n",
                 midLine ? "\n" : "",
                 result && !result->error().empty() ? result->error().c_str() : "no recorder");
    return 1;
  }
  const std::string out = stdfs::absolute(options.output).lexically_normal().string();
  if (std::string why = placeOutput(result->path(), out, options.replace); !why.empty()) {
    std::fprintf(stderr, "orbitone: cannot move %s to %s: %s\n", result->path().c_str(),
                 out.c_str(), why.c_str());
    return 1;
  }
  std::printf("orbitone: wrote %s (%.1f s)\n", out.c_str(), mediaSeconds(out));
  return 0;
}

}  // namespace

// Returns 0 only when OUT was written, otherwise 1. The output is checked first so that a refusal
// costs no decoding or rendering; placeOutput gets the same replace flag again at the end.
int runRender(const RenderOptions& options) {
  if (std::string refused = refusedOutput(options.output, options.replace); !refused.empty()) {
    std::fprintf(stderr, "orbitone: %s; nothing rendered\n", refused.c_str());
    return 1;
  }
  // The run keeps its files in a scratch folder of its own inside the data folder, so the
  // player's stored playlists are neither played nor written.
  const std::string root =
      stdfs::absolute(options.dataDir.empty() ? DataFolders::persistent() : options.dataDir)
          .lexically_normal()
          .string();
  // Declared before the engine, context and renderer, so it is destroyed after them.
  RenderScratch scratch(root);
  if (scratch.path().empty()) {
    std::fprintf(stderr, "orbitone: %s\n", scratch.error().c_str());
    return 1;
  }
  // The setting outlives this function, so every return from here on has to reset it first. The
  // root above is worked out beforehand, while the user's own folder is still in effect.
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

  AudioEngine::Options audio;
  audio.device = AudioEngine::Device::Headless;
  std::shared_ptr<AudioEngine> engine = AudioEngine::create(audio);
  if (!engine) {
    std::fprintf(stderr, "orbitone: no audio mixer available\n");
    DataFolders::setDataDir("");
    return 1;
  }
  std::unique_ptr<GraphicsContext> context = GraphicsContext::createHeadless();
  // Sound alone can be recorded without OpenGL; then there is no context and no renderer, and the
  // run goes on.
  if (!context && !options.audioOnly) {
    std::fprintf(stderr, "orbitone: no OpenGL context for rendering video\n");
    DataFolders::setDataDir("");
    return 1;
  }
  std::unique_ptr<Renderer> renderer;
  if (context) {
    context->makeCurrent();
    renderer = std::make_unique<Renderer>(*context);
    CameraFeed::useRenderer(renderer.get());
  }

  // Stays 1 unless finishRender replaces it, so a first song that never loads or a stall needs no
  // code of its own.
  int exitCode = 1;
  {
    // The inner block destroys the screen, input and runtime before the renderer and context are
    // released below.
    Runtime runtime(FrameClock::Mode::Stepped);
    engine->attach(runtime);
    Input input(runtime);
    ControlRegistry registry;
    ScreenParts parts = buildScreen(runtime, registry);
    Script& script = *parts.script;
    // Each step is one video frame of song time however long it takes to compute: at a FrameRate
    // of 30 that is 1/30 s. The lower bound of 1 prevents a division by zero.
    runtime.clock().setSteppedDt(1.0 / std::max(1, script.FrameRate));
    runtime.step();  // the screen loads: start-up

    registry.call("Script", "ChangeVideoRes", Json::array({options.resolution}));
    if (!options.reverb.empty()) {
      for (const auto& op : ReverbController::operations())
        if (strcasecmp(std::string(op.name).c_str(), options.reverb.c_str()) == 0)
          (parts.reverb->*op.call)();
    }
    if (options.orbitSpeedSet && parts.orbit) parts.orbit->speed = options.orbitSpeed;

    // The scratch folder has no stored playlists, so the list is exactly the songs given.
    script.ClearAllSongs();
    // Added in playlist order, because _currentIndex is used below as an index into playlist.
    for (const auto& s : playlist) script.AddSong(s.path);
    script.startRoutine(script.PlaySong(script._currentPlayList.GetSong(0)));
    AudioSource& source = *parts.songSource;
    const std::string firstName = playlist.front().name;
    // Recording starts only once the first clip is in the source, so the wait for loading is not
    // part of the file.
    if (!stepUntil(
            runtime, [&] { return source.clip() && source.clip()->name() == firstName; },
            kSongLoadSeconds)) {
      std::fprintf(stderr, "orbitone: the first song did not load\n");
    } else {
      if (options.audioOnly)
        script.StartAudioRecord();
      else
        script.StartVideoRecord();
      // Read after the start call and kept as a shared pointer, so the result can still be asked
      // for once the script has been told to stop.
      std::shared_ptr<Recorder> recorder =
          options.audioOnly ? script.Audiorecorder : script.camrecorder;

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
        runtime.step();
        // Give the encoder room: a render runs faster than real time, a recording must not.
        for (int wait = 0; wait < 5000; ++wait) {
          // Goes on when the queue is less than half full: with room for 8 frames, at 3 or fewer.
          // After about five seconds of waiting it steps anyway, so a stuck encoder does not block
          // the loop for good.
          if (recorder->queuedFrames() * 2 < recorder->frameBacklogCapacity()) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Adds the length of the song just left. With songs of 180 s and 200 s, 30 s into the
        // second gives 210 of 380 s, shown as 55%.
        if (script._currentIndex != previousIndex) {
          if (previousIndex >= 0 && previousIndex < songCount)
            doneSeconds += playlist[static_cast<std::size_t>(previousIndex)].seconds;
          // Repeat-all wraps to the first song after the last: the run is over.
          if (reachedLast && script._currentIndex == 0) break;
          previousIndex = script._currentIndex;
        }
        // Index and clip name must agree: the index can move on while the previous clip is still
        // in the source, and its time would then be taken for the last song's.
        bool onLast = source.clip() && source.clip()->name() == lastName &&
                      script._currentIndex == songCount - 1;
        if (onLast) reachedLast = true;
        // Ends a millisecond early to absorb float rounding. A single song relies on this test, as
        // its index never changes and the wrap test above cannot fire.
        if (onLast && source.time() >= static_cast<float>(source.clip()->lengthSeconds()) - 1e-3f)
          break;
        auto now = Clock::now();
        // Only a moving playback position counts as progress. A song that stays silent or unloaded
        // for 60 s of wall time ends the run as stalled.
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
            // Integer division gives the tenth: 37% is 3, printed once. A jump from 19% to 34%
            // prints one line, not two.
            lastTenth = percent / 10;
            std::fprintf(stderr, "orbitone: rendering %3d%% (%.1fx real time)\n", percent,
                         wall > 0 ? played / wall : 0.0);
          }
        }
      }
      // Must be read before the recording is stopped, because a normal finish also makes the
      // result done.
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
          script.OncancelClick();
        else
          script.CancelRecord();
      } else {
        if (options.audioOnly)
          script.FinishRecording();
        else
          script.StopVideoRecord();
        // When the loop ended normally, the 100% line has already closed the progress line, so
        // only an early failure on a terminal is still mid-line.
        exitCode = finishRender(runtime, recorder, options, interactive && failedEarly);
      }
    }
    engine->detach();
  }
  // CameraFeed holds a plain pointer to the renderer, so it is cleared first; the renderer was
  // built on the context and goes before it.
  CameraFeed::useRenderer(nullptr);
  renderer.reset();
  context.reset();
  DataFolders::setDataDir("");
  return exitCode;
}

}  // namespace orbitone
