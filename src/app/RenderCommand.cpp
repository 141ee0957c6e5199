#include "app/RenderCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "platform/audio/FileUrl.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/Recorder.h"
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
         "                       [--orbit-speed DEG] [--audio-only] [--data-dir DIR]\n"
         "\n"
         "  Plays the songs through the orbiting source and records the visualizer with\n"
         "  everything the listener hears; with no song, the built-in demo song plays.\n"
         "  --res 1..4         640x480, 1280x720, 1920x1080, 3840x2160 (default 1)\n"
         "  --reverb PRESET    a reverb preset, e.g. cave, concertHall, Off\n"
         "  --orbit-speed DEG  degrees the source turns each frame (default 0.5)\n"
         "  --audio-only       record the sound alone (an MP4 container, .m4a)\n"
         "  --data-dir DIR     keep the run's files in DIR instead of a temporary folder\n";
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
        if (*end || !std::isfinite(s) || std::abs(s) > 360.0f)
          parsed.error = "--orbit-speed takes degrees per frame, -360..360";
        else {
          o.orbitSpeed = s;
          o.orbitSpeedSet = true;
        }
      }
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
  std::string path;
  std::string name;
  double seconds;
};

// Decodes each song once up front, so that a song that cannot be read is reported at once
// and the others still render.
std::vector<ReadableSong> readableSongs(const std::vector<std::string>& songs) {
  std::vector<ReadableSong> out;
  for (const std::string& song : songs) {
    std::string path = stdfs::absolute(song).lexically_normal().string();
    auto request = ClipLoader::load(fileUrlFromPath(path), audioTypeForName(path));
    request->wait();
    if (!request->error().empty() || !request->clip()) {
      std::fprintf(stderr, "orbitone: %s (skipped %s)\n",
                   request->error().empty() ? "no audio" : request->error().c_str(), song.c_str());
      continue;
    }
    if (!request->warning().empty())
      std::fprintf(stderr, "orbitone: %s\n", request->warning().c_str());
    out.push_back({path, fs::fileName(path), request->clip()->lengthSeconds()});
  }
  return out;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (stdfs::temp_directory_path() / "orbitone-render-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) stdfs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Steps frames with short pauses until `done` holds or `seconds` of wall time pass: loading and
// finishing happen on worker threads in wall time.
bool stepUntil(Runtime& runtime, const std::function<bool()>& done, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

int runRender(const RenderOptions& options) {
  TemporaryFolder scratch;
  std::string dataDir = options.dataDir.empty() ? scratch.path() : options.dataDir;
  if (dataDir.empty()) {
    std::fprintf(stderr, "orbitone: cannot make a temporary folder\n");
    return 1;
  }
  std::error_code ec;
  stdfs::create_directories(dataDir, ec);
  DataFolders::setDataDir(stdfs::absolute(dataDir).lexically_normal().string());

  std::vector<std::string> songs = options.songs;
  if (songs.empty()) {
    std::string demo = DataFolders::join(DataFolders::persistent(), "orbitone-demo.mp3");
    DemoSongOptions demoOptions;
    demoOptions.seconds = options.demoSeconds;
    std::string error = ensureDemoSong(demo, demoOptions);
    if (!error.empty()) {
      std::fprintf(stderr, "orbitone: cannot make the demo song: %s\n", error.c_str());
      return 1;
    }
    songs.push_back(demo);
  }
  std::vector<ReadableSong> playlist = readableSongs(songs);
  if (playlist.empty()) {
    std::fprintf(stderr, "orbitone: no song could be read; nothing rendered\n");
    return 1;
  }
  double totalSeconds = 0.0;
  for (const auto& s : playlist) totalSeconds += s.seconds;

  AudioEngine::Options audio;
  audio.device = AudioEngine::Device::Headless;
  std::shared_ptr<AudioEngine> engine = AudioEngine::create(audio);
  if (!engine) {
    std::fprintf(stderr, "orbitone: no audio mixer available\n");
    return 1;
  }
  std::unique_ptr<GraphicsContext> context = GraphicsContext::createHeadless();
  if (!context && !options.audioOnly) {
    std::fprintf(stderr, "orbitone: no OpenGL context for rendering video\n");
    return 1;
  }
  std::unique_ptr<Renderer> renderer;
  if (context) {
    context->makeCurrent();
    renderer = std::make_unique<Renderer>(*context);
    CameraFeed::useRenderer(renderer.get());
  }

  int exitCode = 1;
  {
    Runtime runtime(FrameClock::Mode::Stepped);
    engine->attach(runtime);
    Input input(runtime);
    ControlRegistry registry;
    ScreenParts parts = buildScreen(runtime, registry);
    Script& script = *parts.script;
    runtime.clock().setSteppedDt(1.0 / std::max(1, script.FrameRate));
    runtime.step();  // the screen loads: start-up

    registry.call("Script", "ChangeVideoRes", Json::array({options.resolution}));
    if (!options.reverb.empty()) {
      for (const auto& op : ReverbController::operations())
        if (strcasecmp(std::string(op.name).c_str(), options.reverb.c_str()) == 0)
          (parts.reverb->*op.call)();
    }
    if (options.orbitSpeedSet && parts.orbit) parts.orbit->speed = options.orbitSpeed;

    for (const auto& s : playlist) script.AddSong(s.path);
    // Songs the store already listed under the same file name stay where they are.
    script.startRoutine(script.PlaySong(script._currentPlayList.GetSong(0)));
    AudioSource& source = *parts.songSource;
    const std::string firstName = script._currentPlayList.GetSong(0)->GetName();
    if (!stepUntil(
            runtime, [&] { return source.clip() && source.clip()->name() == firstName; }, 120.0)) {
      std::fprintf(stderr, "orbitone: the first song did not load\n");
    } else {
      if (options.audioOnly)
        script.StartAudioRecord();
      else
        script.StartVideoRecord();
      const std::string& resultPath = options.audioOnly ? script.AudioPath : script.VideoPath;
      const std::string before = resultPath;

      const int songCount = script._currentPlayList.TotalSongs();
      const std::string lastName = script._currentPlayList.GetSong(songCount - 1)->GetName();
      auto wallStart = Clock::now();
      auto lastReport = wallStart;
      double doneSeconds = 0.0;  // song time of songs finished so far
      int previousIndex = script._currentIndex;
      bool reachedLast = false;
      const bool interactive = ::isatty(STDERR_FILENO) != 0;
      int lastTenth = 0;
      for (;;) {
        runtime.step();
        // Give the encoder room: a render runs faster than real time, a recording must not.
        for (int wait = 0; wait < 5000; ++wait) {
          Recorder* r = options.audioOnly ? script.Audiorecorder.get() : script.camrecorder.get();
          if (!r || r->queuedFrames() * 2 < r->frameBacklogCapacity()) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (script._currentIndex != previousIndex) {
          if (previousIndex >= 0 && previousIndex < static_cast<int>(playlist.size()))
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
      double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
      std::fprintf(stderr, "%sorbitone: rendering 100%% (%.1fx real time)\n",
                   interactive ? "\r" : "", wall > 0 ? totalSeconds / wall : 0.0);

      if (options.audioOnly)
        script.FinishRecording();
      else
        script.StopVideoRecord();
      bool finished = stepUntil(
          runtime, [&] { return !resultPath.empty() && resultPath != before; }, 600.0);
      if (!finished) {
        std::fprintf(stderr, "orbitone: the recording did not finish (see the log above)\n");
      } else {
        try {
          stdfs::path out = stdfs::absolute(options.output);
          if (out.has_parent_path()) stdfs::create_directories(out.parent_path());
          fs::move(resultPath, out.string());
          std::printf("orbitone: wrote %s (%.1f s)\n", out.string().c_str(), totalSeconds);
          exitCode = 0;
        } catch (const std::exception& e) {
          std::fprintf(stderr, "orbitone: cannot move %s to %s: %s\n", resultPath.c_str(),
                       options.output.c_str(), e.what());
        }
      }
    }
    engine->detach();
  }
  CameraFeed::useRenderer(nullptr);
  renderer.reset();
  context.reset();
  DataFolders::setDataDir("");
  return exitCode;
}

}  // namespace orbitone
