/*
 * Plays a decoded tone through the real mixer and measures what comes out: level, frequency,
 * balance between the sides and the reported play position. The clip is shared by the whole suite,
 * while the engine, runtime and source are new for each test. A typical test changes the source,
 * calls render(), which steps the runtime and returns the interleaved output, and then compares
 * the sound and the source's state. Positions and levels carry tolerances, but held positions such
 * as a clip's end are compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using test::channelOf;
using test::peakFrequency;
using test::renderSeconds;
using test::rms;

// A real 1 kHz MP3, decoded once for the whole suite.
class MixerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir("mixer");
    const std::string path = dir_->file("tone.mp3");
    ASSERT_TRUE(test::writeToneMp3(path, 1000.0, 2.0, 44100, 2));
    auto request = test::loadAndWait("file:///" + path, AudioType::MPEG);
    ASSERT_NE(request->clip(), nullptr) << request->error();
    // Held by pointer so that the clip is released in TearDownTestSuite, not during static
    // destruction at exit.
    tone_ = new ClipRef(request->clip());
  }
  static void TearDownTestSuite() {
    delete tone_;
    delete dir_;
  }

  void SetUp() override {
    // The defaults are 48000 Hz, stereo and binaural, as the first test checks. The literal 2 and
    // 48000 passed to the measuring helpers rely on that.
    engine = AudioEngine::create(AudioEngine::Options{});
    ASSERT_NE(engine, nullptr);
    engine->attach(runtime);
    listener = runtime.createObject("Listener")->add<AudioListener>();
    sourceObject = runtime.createObject("Source");
    source = sourceObject->add<AudioSource>();
    source->setClip(*tone_);
  }

  std::vector<float> render(double seconds) { return renderSeconds(*engine, runtime, seconds); }
  // What comes after a change once the output limiter's look-ahead (about a millisecond) has
  // passed: one frame is dropped.
  std::vector<float> renderAfterLookAhead(double seconds) {
    // One frame is 800 samples per channel at 48000 Hz, far more than a millisecond's 48, so no
    // sound from before the change is left in the result.
    render(1.0 / 60.0);
    return render(seconds);
  }

  static test::TempDir* dir_;
  static ClipRef* tone_;
  // Declared before the runtime, so the runtime is destroyed first, while the engine still exists.
  std::shared_ptr<AudioEngine> engine;
  Runtime runtime;
  AudioListener* listener = nullptr;
  SceneObject* sourceObject = nullptr;
  AudioSource* source = nullptr;
};
test::TempDir* MixerTest::dir_ = nullptr;
ClipRef* MixerTest::tone_ = nullptr;

TEST_F(MixerTest, ReportsItsOutputFormat) {
  EXPECT_EQ(engine->sampleRate(), 48000);
  EXPECT_EQ(engine->speakerMode(), 2);
  EXPECT_TRUE(engine->hrtfEnabled());
  // Asks for HRTF with a single channel and gets it switched off: binaural sound needs two
  // outputs.
  auto mono = AudioEngine::create(AudioEngine::Options{44100, 1, true});
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->sampleRate(), 44100);
  EXPECT_EQ(mono->speakerMode(), 1);
  EXPECT_FALSE(mono->hrtfEnabled());
  auto plain = AudioEngine::create(AudioEngine::Options{48000, 2, false});
  EXPECT_FALSE(plain->hrtfEnabled());
}

TEST_F(MixerTest, EachFrameRendersItsShareOfAudioKeepingTheRemainder) {
  // 1/60 s at 44100 Hz is 735 frames; 1/7 s is 6300 exactly; 1/90 s is 490.
  auto odd = AudioEngine::create(AudioEngine::Options{44100, 2, false});
  odd->attach(runtime);
  long total = 0;
  const AudioTap counting = odd->addTap([&total](const float*, int frames, int channels) {
    EXPECT_EQ(channels, 2);
    total += frames;
  });
  // 90 steps of 490 frames make 44100.
  for (int i = 0; i < 90; ++i) runtime.step(1.0 / 90.0);
  EXPECT_EQ(total, 44100);
  total = 0;
  // Dropping the fraction at each step would give 542 * 1000 = 542000, 430 frames short.
  for (int i = 0; i < 1000; ++i) runtime.step(0.0123);  // 542.43 frames each
  EXPECT_EQ(total, 542430);
}

TEST_F(MixerTest, EveryTapReceivesEveryBlock) {
  std::vector<float> first, second;
  AudioTap a = engine->addTap([&](const float* s, int frames, int channels) {
    first.insert(first.end(), s, s + frames * channels);
  });
  AudioTap b = engine->addTap([&](const float* s, int frames, int channels) {
    second.insert(second.end(), s, s + frames * channels);
  });
  source->play();
  runtime.stepFrames(10);
  // Resetting the handle ends this tap alone. Ten steps of 800 frames give it 8000, while the
  // other tap goes on to 16000, each times two channels.
  a.reset();
  runtime.stepFrames(10);
  b.reset();
  ASSERT_EQ(first.size(), 8000u * 2);
  ASSERT_EQ(second.size(), 16000u * 2);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
  // Two silent recordings would also compare equal, so the sound must be there too.
  EXPECT_GT(rms(first), 0.01);
}

TEST_F(MixerTest, APlayingToneReachesTheOutputAtItsFrequency) {
  source->play();
  const auto out = render(1.0);
  for (int channel = 0; channel < 2; ++channel) {
    const auto signal = channelOf(out, 2, channel);
    EXPECT_GT(rms(signal), 0.05) << channel;
    EXPECT_NEAR(peakFrequency(signal, 48000), 1000.0, 3.0) << channel;
  }
}

TEST_F(MixerTest, PausedAndStoppedAreSilentAndResumeGoesOn) {
  source->play();
  render(0.5);
  source->pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  const float pausedAt = source->time();
  EXPECT_NEAR(pausedAt, 0.5, 0.05);
  // The limiter still holds a little of the sound from before the pause, so that frame is skipped
  // before silence is expected.
  EXPECT_LT(rms(renderAfterLookAhead(0.5)), 1e-4);
  // The cursor stands still while paused, however much is rendered.
  EXPECT_FLOAT_EQ(source->time(), pausedAt);
  source->resume();
  EXPECT_GT(rms(render(0.25)), 0.05);
  EXPECT_NEAR(source->time(), pausedAt + 0.25, 0.05);
  source->stop();
  // Unlike a pause, a stop returns the cursor to the start.
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_LT(rms(renderAfterLookAhead(0.25)), 1e-4);
  source->resume();  // only a paused source resumes
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerTest, PitchResamplesTheTone) {
  source->setPitch(1.5f);
  source->play();
  // Half a second of output uses up 0.5 * 1.5 = 0.75 s of the clip, and 1000 Hz is heard as 1500
  // Hz.
  const auto out = render(0.5);
  EXPECT_NEAR(peakFrequency(channelOf(out, 2, 0), 48000), 1500.0, 5.0);
  EXPECT_NEAR(source->time(), 0.75, 0.05);
}

TEST_F(MixerTest, VolumeScalesTheOutputAndStopsAtFullLevel) {
  source->play();
  // Later levels are divided by this one, so the test does not depend on how loud the decoded tone
  // is.
  const double full = rms(channelOf(render(0.3), 2, 0));
  source->setVolume(0.5f);
  EXPECT_NEAR(rms(channelOf(render(0.3), 2, 0)) / full, 0.5, 0.03);
  // Volume is clamped to 1: it can turn a clip down but not amplify it.
  source->setVolume(4.0f);
  EXPECT_EQ(source->volume(), 1.0f);
  EXPECT_NEAR(rms(channelOf(render(0.3), 2, 0)) / full, 1.0, 0.03);
}

TEST_F(MixerTest, ASourceToTheRightIsLouderOnTheRight) {
  // Both ways of placing a sound must agree on which side it is, so each gets its own engine and
  // scene.
  for (const bool hrtf : {true, false}) {
    SCOPED_TRACE(hrtf ? "binaural" : "panned");
    engine = AudioEngine::create(AudioEngine::Options{48000, 2, hrtf});
    Runtime scene;
    engine->attach(scene);
    scene.createObject("Listener")->add<AudioListener>();
    SceneObject* object = scene.createObject("Source");
    object->setPosition({3.0f, 0.0f, 0.0f});  // +X is the listener's right
    auto* positioned = object->add<AudioSource>();
    positioned->setClip(*tone_);
    positioned->setSpatialBlend(1.0f);
    positioned->play();
    const auto out = renderSeconds(*engine, scene, 0.5);
    const double left = rms(channelOf(out, 2, 0));
    const double right = rms(channelOf(out, 2, 1));
    // A factor of 1.5 in amplitude is about 3.5 dB.
    EXPECT_GT(right, 1.5 * left);
    // Turning the listener around puts the source on its left.
    scene.find("/Listener")->setLocalEulerDegrees({0.0f, 180.0f, 0.0f});
    const auto turned = renderSeconds(*engine, scene, 0.5);
    EXPECT_GT(rms(channelOf(turned, 2, 0)), 1.5 * rms(channelOf(turned, 2, 1)));
  }
}

TEST_F(MixerTest, SpatialBlendZeroPlaysTheClipUnpositioned) {
  // The same place as in the test above, so equal sides can only come from the blend of 0.
  sourceObject->setPosition({3.0f, 0.0f, 0.0f});
  source->setSpatialBlend(0.0f);
  source->play();
  const auto out = render(0.5);
  EXPECT_NEAR(rms(channelOf(out, 2, 0)) / rms(channelOf(out, 2, 1)), 1.0, 0.02);
}

TEST_F(MixerTest, AClipPlayedToItsEndReportsItsLength) {
  // Taken from the decoded clip instead of assuming 2.0 s, because MP3 encoding can add padding.
  const float length = static_cast<float>((*tone_)->lengthSeconds());
  source->play();
  render(2.2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), length);
  EXPECT_LT(rms(render(0.2)), 1e-4);
  EXPECT_EQ(source->time(), length);  // holds until played, stopped or seeked

  source->setTime(0.5f);
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  source->play();  // from the position set while stopped
  render(0.25);
  EXPECT_NEAR(source->time(), 0.75, 0.05);

  // 0.75 + 1.5 = 2.25 s, past the end again.
  render(1.5);
  EXPECT_EQ(source->time(), length);
  source->stop();
  EXPECT_EQ(source->time(), 0.0f);

  source->play();
  render(2.2);
  EXPECT_EQ(source->time(), length);
  // The held end position is not a start position: without a seek, play() begins at 0.
  source->play();  // plays again from the start
  render(0.1);
  EXPECT_NEAR(source->time(), 0.1, 0.03);
}

TEST_F(MixerTest, SeekingMovesThePlayCursor) {
  source->play();
  render(0.1);
  source->setTime(1.0f);
  EXPECT_NEAR(source->time(), 1.0, 0.01);
  render(0.5);
  EXPECT_NEAR(source->time(), 1.5, 0.03);
  // The position is clamped to the length, and the source counts as ended at once, without a frame
  // rendered.
  source->setTime(99.0f);  // past the end of a non-looping clip: ended
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), static_cast<float>((*tone_)->lengthSeconds()));
}

TEST_F(MixerTest, ALoopingClipWrapsAndKeepsPlaying) {
  source->setLoop(true);
  source->play();
  // 2.5 s through a clip of about 2 s leaves the cursor near 0.5 s in the second pass.
  render(2.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 0.05);
  EXPECT_GT(rms(render(0.2)), 0.05);
}

TEST_F(MixerTest, ADisabledSourceFallsSilentAndContinuesWhenEnabled) {
  source->play();
  render(0.3);
  sourceObject->setActive(false);
  const float heldAt = source->time();
  // The cursor must not move during this silence; the check against heldAt below would show the
  // 0.3 s.
  EXPECT_LT(rms(renderAfterLookAhead(0.3)), 1e-4);
  sourceObject->setActive(true);
  // No second play() is needed: the source was held, not stopped.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), heldAt, 0.01);
}

TEST_F(MixerTest, AQueuedClipFollowsInTheSameStreamUnlessThePlayChanges) {
  const auto clipOf = [](const char* name, double hz, int rate) {
    return std::make_shared<AudioClip>(name, 2, rate, test::makeTone(hz, 0.5, rate, 2));
  };
  const ClipRef next = clipOf("next", 500.0, 44100);
  // Only whole clips of the same channels and rate join, and only onto one still playing.
  EXPECT_FALSE(source->queueNext(next));
  source->play();
  // The tone runs at 44100 Hz, so this rate cannot join its stream, and the refusal leaves nothing
  // queued.
  EXPECT_FALSE(source->queueNext(clipOf("other rate", 500.0, 48000)));
  EXPECT_FALSE(source->hasQueuedClip());
  ASSERT_TRUE(source->queueNext(next));

  render(1.9);
  EXPECT_EQ(source->clip(), *tone_);
  EXPECT_NEAR(source->time(), 1.9, 0.03);
  // 1.9 + 0.2 = 2.1 s: the tone ends on the way and the source's clip changes to the queued one.
  render(0.2);
  EXPECT_FALSE(source->followQueuedClip());  // the mix followed it already
  EXPECT_EQ(source->clip(), next);
  EXPECT_NEAR(source->time(), 0.1, 0.03);  // counted from the queued clip's start
  EXPECT_NEAR(peakFrequency(channelOf(render(0.2), 2, 0), 48000), 500.0, 5.0);

  // A stop or a restart takes the queued clip back: the clip alone plays to its end.
  ASSERT_TRUE(source->queueNext(clipOf("dropped", 500.0, 44100)));
  // Calling play() on a playing source restarts it.
  source->play();
  EXPECT_FALSE(source->hasQueuedClip());
  // Outlasts the 0.5 s clip. Had the dropped clip stayed queued, it would sound until 1.0 s and
  // the source would still be playing it.
  render(0.7);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clip(), next);
}

TEST_F(MixerTest, OperationsWithoutAClipDoNothing) {
  source->setClip(nullptr);
  source->play();
  source->setTime(3.0f);
  EXPECT_FALSE(source->isPlaying());
  // With no clip there is no length to seek within, so the position stays 0.
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_FALSE(source->hasClip());
  EXPECT_LT(rms(render(0.1)), 1e-6);
}

}  // namespace
}  // namespace orbitone
