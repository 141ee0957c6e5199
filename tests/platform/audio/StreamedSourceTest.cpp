#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

constexpr double kDt = 1.0 / 30.0;

// What a source did, frame by frame, through the real mixer (binaural, both voices heard).
struct Played {
  std::vector<float> mix;
  std::vector<float> times;
  std::vector<int> playing;
  std::vector<std::array<float, 512>> spectra;
};

struct Step {
  double at;  // seconds into the run
  std::function<void(AudioSource&)> act;
};

Played perform(const ClipRef& clip, const std::vector<Step>& steps, double seconds, double dt) {
  Runtime runtime;
  auto engine = AudioEngine::create(AudioEngine::Options{});
  EXPECT_NE(engine, nullptr);
  Played run;
  if (!engine) return run;
  engine->attach(runtime);
  runtime.createObject("Listener")->add<AudioListener>();
  SceneObject* object = runtime.createObject("Source");
  object->setPosition({3.0f, 1.0f, 2.0f});
  AudioSource& source = *object->add<AudioSource>();
  source.setSpatialBlend(0.5f);
  source.setClip(clip);
  AudioTap tap = engine->addTap([&run](const float* samples, int frames, int channels) {
    run.mix.insert(run.mix.end(), samples, samples + static_cast<std::size_t>(frames) * channels);
  });
  std::size_t next = 0;
  const int frames = static_cast<int>(seconds / dt + 0.5);
  for (int f = 0; f < frames; ++f) {
    while (next < steps.size() && steps[next].at <= f * dt + 1e-9) steps[next++].act(source);
    runtime.step(dt);
    run.times.push_back(source.time());
    run.playing.push_back(source.isPlaying() ? 1 : source.isPaused() ? 2 : 0);
    std::array<float, 512> bins{};
    source.readSpectrum(bins.data(), 512, 0);
    run.spectra.push_back(bins);
  }
  return run;
}

float worstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  float worst = a.size() == b.size() ? 0.0f : INFINITY;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// A 12-second sweep, loaded whole and streamed (songs over 5 seconds stream here): every
// scenario is played on both and must sound, report its time and its spectrum alike.
class StreamedSourceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir("streamedsource");
    const std::string path = dir_->file("sweep.mp3");
    ASSERT_TRUE(test::writeMp3(path, test::makeSweep(12.0, 44100, 2), 2, 44100));
    whole_ = new ClipRef(decodeAudioFile(path, AudioType::MPEG, "sweep").clip);
    test::StreamSongsLongerThan streaming(5.0);
    streamed_ = new ClipRef(decodeAudioFile(path, AudioType::MPEG, "sweep").clip);
  }
  static void TearDownTestSuite() {
    delete whole_;
    delete streamed_;
    delete dir_;
  }

  void expectAlike(const std::vector<Step>& steps, double seconds, double dt = kDt) {
    ASSERT_TRUE(*whole_ && *streamed_);
    ASSERT_FALSE((*whole_)->streamed());
    ASSERT_TRUE((*streamed_)->streamed());
    const Played whole = perform(*whole_, steps, seconds, dt);
    const Played streamed = perform(*streamed_, steps, seconds, dt);
    ASSERT_EQ(whole.times.size(), streamed.times.size());
    EXPECT_GT(*std::max_element(whole.mix.begin(), whole.mix.end()), 0.05f);
    EXPECT_LT(worstDifference(whole.mix, streamed.mix), 1e-5f);
    EXPECT_EQ(whole.playing, streamed.playing);
    for (std::size_t f = 0; f < whole.times.size(); ++f) {
      SCOPED_TRACE(f);
      EXPECT_NEAR(whole.times[f], streamed.times[f], 1e-4);
      const std::vector<float> a(whole.spectra[f].begin(), whole.spectra[f].end());
      const std::vector<float> b(streamed.spectra[f].begin(), streamed.spectra[f].end());
      EXPECT_LT(worstDifference(a, b), 1e-4f);
    }
  }

  static test::TempDir* dir_;
  static ClipRef* whole_;
  static ClipRef* streamed_;
};
test::TempDir* StreamedSourceTest::dir_ = nullptr;
ClipRef* StreamedSourceTest::whole_ = nullptr;
ClipRef* StreamedSourceTest::streamed_ = nullptr;

TEST_F(StreamedSourceTest, PlaysThroughManyQueuedBlocksAsTheWholeClipDoes) {
  expectAlike({{0.0, [](AudioSource& s) { s.play(); }}}, 8.0);
  // A stepped clock may render more in one frame than the queue holds.
  expectAlike({{0.0, [](AudioSource& s) { s.play(); }}}, 8.0, 4.0);
}

// Seeks go to whole frames: the mixer rounds a whole clip's offset in seconds on its own, while
// a streamed clip lands on the exact frame and fraction asked for.
TEST_F(StreamedSourceTest, SeeksPausesAndPitchAsTheWholeClipDoes) {
  expectAlike({{0.0, [](AudioSource& s) { s.play(); }},
               {0.5, [](AudioSource& s) { s.setTime(7.25f); }},
               {1.0, [](AudioSource& s) { s.setPitch(1.5f); }},
               {1.5, [](AudioSource& s) { s.pause(); }},
               {1.7, [](AudioSource& s) { s.setTime(2.0f); }},
               {2.0, [](AudioSource& s) { s.resume(); }},
               {2.5, [](AudioSource& s) { s.setTime(0.25f); }},
               {3.0, [](AudioSource& s) { s.stop(); }},
               {3.2, [](AudioSource& s) { s.setTime(4.5f); }},
               {3.4, [](AudioSource& s) { s.play(); }}},
              4.5);
}

TEST_F(StreamedSourceTest, EndsAndLoopsAsTheWholeClipDoes) {
  expectAlike({{0.0, [](AudioSource& s) { s.setTime(10.5f); }},
               {0.0, [](AudioSource& s) { s.play(); }},
               // Played to its end by 1.5 s: ended, reading the clip's length.
               {2.5, [](AudioSource& s) { s.setLoop(true); }},
               {2.5, [](AudioSource& s) { s.setTime(11.0f); }},
               {2.5, [](AudioSource& s) { s.play(); }},
               // Wraps to the start at 3.5 s and plays on.
               {4.5, [](AudioSource& s) { s.setTime(25.0f); }},
               {5.0, [](AudioSource& s) { s.setLoop(false); }}},
              6.0);
}

// A sound card's thread never waits for the decode: if the mixer outruns the queue, the voices
// stop and the next frame starts them again where the queued sound goes on, not at an end.
TEST_F(StreamedSourceTest, VoicesThatRanDryStartAgainWhereTheQueueGoesOn) {
  Runtime runtime;
  auto engine = test::attachMixer(runtime);
  ASSERT_NE(engine, nullptr);
  runtime.createObject("Listener")->add<AudioListener>();
  AudioSource& source = *runtime.createObject("Source")->add<AudioSource>();
  source.setSpatialBlend(0.5f);
  source.setClip(*streamed_);
  source.play();
  runtime.step(kDt);  // queues the first blocks
  const float afterOneFrame = source.time();
  // Far more than the queue holds, rendered without a frame between to refill it.
  const std::vector<float> dry = test::renderSeconds(*engine, 6.0);
  EXPECT_TRUE(source.isPlaying());
  const float stoppedAt = source.time();
  EXPECT_GT(stoppedAt, 1.0f);
  EXPECT_LT(stoppedAt, 5.0f);
  const std::size_t tail = dry.size() - 2 * 48000;
  EXPECT_EQ(test::rms(std::vector<float>(dry.begin() + tail, dry.end())), 0.0);
  const std::vector<float> again = test::renderSeconds(*engine, runtime, 1.0);
  EXPECT_GT(test::rms(again), 0.05);
  EXPECT_NEAR(source.time(), stoppedAt + 1.0f, 0.05f);
  EXPECT_GT(stoppedAt, afterOneFrame);
  // It still ends at the clip's end, once.
  test::renderSeconds(*engine, runtime, 12.0);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), static_cast<float>((*streamed_)->lengthSeconds()));
}

}  // namespace
}  // namespace orbitone
