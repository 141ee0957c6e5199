// The mixer's taps and a recorder's sound ring used while a real audio callback thread runs
// (SDL's dummy driver paces it like a sound card): taps come and go on the main thread while
// the callback delivers blocks, and recorders take the blocks on that thread while their
// encoders read them on their own. Meant above all for ThreadSanitizer (scripts/test --tsan),
// which reports any access the code does not order; in a plain build it checks that every
// recording gets sound and every tap stops being called once removed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "RecordingWait.h"
#include "SignalFixtures.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/media/ListenerFeed.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/WaveRecorder.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Waits until the audio thread has delivered `blocks` more blocks to `counter`; the bound only
// keeps a stalled driver from hanging the test.
bool waitForBlocks(const std::atomic<long>& counter, long blocks) {
  const long target = counter.load() + blocks;
  for (int i = 0; i < 20000 && counter.load() < target; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return counter.load() >= target;
}

TEST(AudioThreadRace, TapsAndRecordersComeAndGoWhileTheCallbackRuns) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::DataDirScope data;
  AudioEngine::Options options;
  options.hrtf = false;
  options.device = AudioEngine::Device::SoundCard;
  auto engine = AudioEngine::create(options);
  ASSERT_NE(engine, nullptr);
  if (!engine->usesSoundCard()) GTEST_SKIP() << "SDL has no dummy audio driver here";

  Runtime runtime;
  engine->attach(runtime);
  auto* listener = runtime.createObject("Listener")->add<AudioListener>();
  std::vector<float> tone;
  test::fillTone(tone, 48000, 2, 48000, 0, {440.0}, 0.5f);
  auto* source = runtime.createObject("Source")->add<AudioSource>();
  source->setClip(std::make_shared<AudioClip>("tone", 2, 48000, tone));
  source->setLoop(true);
  source->play();

  // A tap that lives through the whole run, counting the callback's blocks.
  auto heard = std::make_shared<std::atomic<long>>(0);
  AudioTap counter = engine->addTap([heard](const float*, int, int) { ++*heard; });
  ASSERT_TRUE(counter.active());

  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Short-lived taps: added and removed while blocks are being delivered.
    std::vector<std::shared_ptr<std::atomic<long>>> calls;
    std::vector<AudioTap> taps;
    for (int i = 0; i < 4; ++i) {
      calls.push_back(std::make_shared<std::atomic<long>>(0));
      taps.push_back(engine->addTap(
          [c = calls.back()](const float*, int frames, int) { c->fetch_add(frames); }));
    }
    auto recorder = std::make_shared<WaveRecorder>(48000, 2);
    auto clock = std::make_shared<StopwatchClock>();
    auto feed = std::make_unique<ListenerFeed>(recorder, clock, listener);
    ASSERT_TRUE(waitForBlocks(*heard, 3));
    runtime.step(1.0 / 60);  // the frame loop talks to the mixer meanwhile
    for (AudioTap& tap : taps) tap.reset();
    std::vector<long> atRemoval;
    for (const auto& c : calls) atRemoval.push_back(c->load());
    feed->dispose();
    ASSERT_TRUE(waitForBlocks(*heard, 2));
    for (std::size_t i = 0; i < calls.size(); ++i)
      EXPECT_EQ(calls[i]->load(), atRemoval[i]) << "a removed tap was called";

    auto result = recorder->finish();
    ASSERT_TRUE(test::waitFor(result));
    ASSERT_TRUE(result->succeeded()) << result->error();
    EXPECT_GT(std::filesystem::file_size(result->path()), 44u) << "the recording got no sound";
  }
  counter.reset();
  engine->detach();
}

}  // namespace
}  // namespace orbitone
