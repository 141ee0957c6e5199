// Decode speed against the ffmpeg command line, one spectrum call, and the mixer's cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

// Five minutes at 192 kbit/s, written once into the build tree.
const std::string& fiveMinuteMp3() {
  // The initialiser runs on the first call only; later calls return the same string, which lives
  // until the program exits.
  static const std::string path = [] {
    const std::string file = std::string(ORBITONE_BUILD_DIR) + "/bench-audio-5min-192k.mp3";
    // An existing file is reused without looking inside, so after changing the tone's settings the
    // file needs a new name or the old one must be deleted.
    if (!std::filesystem::exists(file))
      test::writeToneMp3(file, 440.0, 300.0, 44100, 2, 0.5, 192000);
    return file;
  }();
  return path;
}

// Runs fn once on the calling thread and returns the wall-clock seconds it took.
double secondsOf(auto&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecodeFiveMinuteMp3VsFfmpegCli(benchmark::State& state) {
  const std::string& path = fiveMinuteMp3();
  const std::string command = "ffmpeg -nostdin -v quiet -i '" + path + "' -f null - 2>/dev/null";
  // Asked once, before the loop. Without the command line tool the benchmark still runs and leaves
  // out the two comparison counters.
  const bool haveCli = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
  double ours = 0.0, theirs = 0.0;
  for (auto _ : state) {
    ours += secondsOf([&] {
      auto result = decodeAudioFile(path, AudioType::MPEG, "bench");
      benchmark::DoNotOptimize(result.clip);
    });
    if (haveCli) {
      // The tool's run is kept out of the benchmark's own time and added to theirs instead.
      state.PauseTiming();
      theirs += secondsOf([&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
      state.ResumeTiming();
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ours_s"] = ours / n;
  // The song lasts 300 s, so a mean decode of 0.6 s reads as 500.
  state.counters["realtime_x"] = 300.0 / (ours / n);
  if (haveCli) {
    state.counters["ffmpeg_cli_s"] = theirs / n;
    // Below 1 means that this decoder was faster than the command line.
    state.counters["ours_over_cli"] = ours / theirs;
  }
}
BENCHMARK(BM_DecodeFiveMinuteMp3VsFfmpegCli)->Unit(benchmark::kMillisecond)->Iterations(3);

struct PlayingScene {
  // Declared before the runtime, so the engine is destroyed after the objects that play through
  // it.
  std::shared_ptr<AudioEngine> engine = AudioEngine::create(AudioEngine::Options{48000, 2, true});
  Runtime runtime;
  std::vector<AudioSource*> sources;
  explicit PlayingScene(int count) {
    runtime.createObject("Listener")->add<AudioListener>();
    auto clip =
        std::make_shared<AudioClip>("tone", 2, 44100, test::makeTone(440.0, 10.0, 44100, 2));
    for (int i = 0; i < count; ++i) {
      SceneObject* object = runtime.createObject("Source");
      object->setPosition({3.0f * (i + 1), 0.0f, 2.0f});
      auto* source = object->add<AudioSource>();
      source->setClip(clip);
      // The tone is only 10 s long; looping keeps the sources sounding however many iterations
      // run.
      source->setLoop(true);
      source->setSpatialBlend(1.0f);
      source->setSpread(30.0f);
      source->play();
      sources.push_back(source);
    }
    // No runtime step runs in this scene, so the engine is synced by hand.
    engine->syncFromObjects();
  }
};

void BM_SpectrumCall(benchmark::State& state) {
  PlayingScene scene(1);
  std::vector<float> bins(512);
  std::vector<float> block(2048);
  // Mixes 1024 stereo frames, 2048 values, first, so the sources have played something before the
  // spectrum is read.
  scene.engine->render(block.data(), 1024);
  for (auto _ : state) {
    scene.sources[0]->readSpectrum(bins.data(), 512, 0);
    benchmark::DoNotOptimize(bins.data());
  }
}
BENCHMARK(BM_SpectrumCall)->Unit(benchmark::kMicrosecond);

void BM_MixOneSecondHrtfTwoSources(benchmark::State& state) {
  PlayingScene scene(2);
  std::vector<float> block(AudioEngine::kBlockFrames * 2);
  for (auto _ : state) {
    for (int rendered = 0; rendered < 48000; rendered += AudioEngine::kBlockFrames) {
      scene.engine->syncFromObjects();
      // The last block is cut short when 48000 is not a multiple of the block size, so an
      // iteration is exactly one second of sound.
      scene.engine->render(block.data(), std::min(AudioEngine::kBlockFrames, 48000 - rendered));
    }
    benchmark::DoNotOptimize(block.data());
  }
  // One iteration mixes one second, so iterations per second is the real-time multiple: 20 ms each
  // reads as 50.
  state.counters["realtime_x"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecondHrtfTwoSources)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbitone
