// Speed of the MP4 recorder: 10 s at 24 fps with a tone, fed as fast as the encoder takes them.
// encodeOnly feeds generated frames; recordFullPath renders a scene headless through a camera
// feed (render + async read-back + encode). "realtime" is recorded seconds per wall-clock second:
// at 1 or more a recording of that size keeps up on this machine. "vs_encode" is the full path's
// time over encoding alone at the same size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "../../tests/platform/media/SignalFixtures.h"
#include "platform/core/Runtime.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/MovieRecorder.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LineStroke.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"

extern "C" {
#include <libavutil/log.h>
}

namespace orbitone {
namespace {

// Times a MovieRecorder from its construction until its file is complete, with 240 frames and a
// matching block of sound for each. encodeOnly hands it pictures painted beforehand, while
// recordFullPath lets a CameraFeed supply them as the runtime steps. Both pace themselves with
// waitForRoom and report manual wall-clock time. They share the encodeSeconds map, which
// encodeOnly fills and recordFullPath reads, so encodeOnly is registered first.
constexpr double kSeconds = 10.0;
constexpr int kFps = 24;

// Wall time of the last encode-only run, keyed by width and height. It lives for the whole process
// so that it can pass from one benchmark to the other.
std::map<std::pair<int, int>, double>& encodeSeconds() {
  static std::map<std::pair<int, int>, double> seconds;
  return seconds;
}

// Returns once at least two places are free: with a capacity of 8 it waits at 7 queued frames and
// goes on at 6. There is no time limit, so it relies on the encoder making progress.
void waitForRoom(const Recorder& recorder) {
  while (recorder.queuedFrames() + 1 >= recorder.frameBacklogCapacity())
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void encodeOnly(benchmark::State& state) {
  av_log_set_level(AV_LOG_ERROR);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int bitRate = static_cast<int>(state.range(2));
  // Frames are painted up front so the timing is the recorder's alone.
  std::vector<std::vector<std::uint8_t>> frames(8);
  // Eight pictures with different offsets are used in turn, so neighbouring frames differ and the
  // encoder has changes to code.
  for (int i = 0; i < 8; ++i) test::paintFrame(frames[i], width, height, i * 11);
  std::vector<float> tone;
  // 2000 sample frames at 48000 Hz last 1/24 s, exactly one video frame. The same block is sent
  // with each picture.
  test::fillTone(tone, 2000, 2, 48000, 0, {440.0, 660.0}, 0.4f);
  test::TempDir dir("bench-media");
  for (auto _ : state) {
    MovieRecorder recorder(dir.file("bench.mp4"), width, height, float(kFps), 48000, 2, bitRate, 2,
                           128000);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSeconds * kFps; ++i) {
      waitForRoom(recorder);
      recorder.addAudio(tone.data(), 2000, 2, double(i) / kFps);
      recorder.addFrame(frames[i % 8].data(), width * 4, double(i) / kFps);
    }
    // Closing the file is part of the cost, so the clock runs until the result reports done.
    auto result = recorder.finish();
    while (!result->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    encodeSeconds()[{width, height}] = wall;
    state.counters["realtime"] = kSeconds / wall;
    state.counters["dropped"] = static_cast<double>(recorder.droppedFrames());
    if (!result->succeeded()) state.SkipWithError(result->error().c_str());
  }
}

BENCHMARK(encodeOnly)
    ->Args({640, 480, 1000000})
    ->Args({1920, 1080, 8000000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void recordFullPath(benchmark::State& state) {
  av_log_set_level(AV_LOG_ERROR);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int bitRate = static_cast<int>(state.range(2));
  // Made on the first run and released from its owner on purpose of lifetime: both sizes use the
  // same context, and it is never destroyed. If creation failed, the benchmark is skipped with an
  // error.
  static GraphicsContext* context = GraphicsContext::createHeadless().release();
  if (!context) {
    state.SkipWithError("no headless GL context");
    return;
  }
  context->makeCurrent();
  Renderer renderer(*context);
  Runtime runtime;
  SceneObject* eye = runtime.createObject("Camera");
  eye->setPosition({0, 0, -10});
  Camera* camera = eye->add<Camera>();
  camera->setClearColor({0.02f, 0.02f, 0.05f, 1});
  // A turning star of glowing lines, a few hundred segments like a visualizer's.
  SceneObject* star = runtime.createObject("Star");
  auto* stroke = star->add<LineStroke>();
  std::vector<glm::vec3> points;
  // The sine makes 12 points of the star, 32 line points for each, with a radius between 2.2 and
  // 3.8. The first point is not repeated at the end because the stroke is set to loop.
  for (int i = 0; i < 384; ++i) {
    const float a = 6.2831853f * float(i) / 384;
    const float r = 3.0f + 0.8f * std::sin(12 * a);
    points.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  stroke->setPoints(points);
  stroke->setLoop(true);
  stroke->setWidth(0.08f);
  auto material = Material::create("Star");
  material->setColor(Material::kColor, {0.3f, 0.6f, 1.0f, 1});
  material->enableKeyword(Material::kEmissionKeyword);
  material->setColor(Material::kEmissionColor, {0.5f, 1.2f, 2.5f, 1});
  stroke->setMaterial(material);

  std::vector<float> tone;
  test::fillTone(tone, 2000, 2, 48000, 0, {440.0, 660.0}, 0.4f);
  test::TempDir dir("bench-media");
  for (auto _ : state) {
    auto recorder = std::make_shared<MovieRecorder>(dir.file("full.mp4"), width, height,
                                                    float(kFps), 48000, 2, bitRate, 2, 128000);
    auto clock = std::make_shared<SteppedClock>();
    const auto start = std::chrono::steady_clock::now();
    {
      // The inner scope destroys the feed before finish() is called, so nothing can still be
      // feeding the recorder when it closes. The feed's own teardown falls inside the timed span.
      CameraFeed feed(recorder, clock, {camera}, &renderer);
      for (int i = 0; i < kSeconds * kFps; ++i) {
        waitForRoom(*recorder);
        star->setLocalEulerDegrees({0, 0, float(i)});
        recorder->addAudio(tone.data(), 2000, 2, clock->seconds());
        // The clock moves on only after the step, so the sound block and the picture of frame i
        // both belong to time i / 24. Advancing first would set them one frame apart.
        runtime.step(1.0 / kFps);
        clock->advance(1.0 / kFps);
      }
    }
    auto result = recorder->finish();
    while (!result->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["realtime"] = kSeconds / wall;
    state.counters["dropped"] = static_cast<double>(recorder->droppedFrames());
    // Left out when encodeOnly has not run at this size, for example when a filter picks this
    // benchmark alone. 3 s here against 2 s of encoding reads as 1.5.
    if (auto it = encodeSeconds().find({width, height}); it != encodeSeconds().end())
      state.counters["vs_encode"] = wall / it->second;
    if (!result->succeeded()) state.SkipWithError(result->error().c_str());
  }
}

BENCHMARK(recordFullPath)
    ->Args({640, 480, 1000000})
    ->Args({1920, 1080, 8000000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace orbitone
