// The queue player's playback, timed on the stepped clock and heard through the real mixer.
#include <gtest/gtest.h>

#include "QueueScreen.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

// The strongest frequency and the level of what was rendered between two times (seconds from
// the last clear of the capture).
struct Heard {
  double hz = 0.0;
  double level = 0.0;
};
// Cuts the window out of the capture, keeps the left channel and measures that. Times count from
// the last clearCaptured(), so a caller that wants round numbers clears first.
Heard heard(const QueueScreen& s, double from, double to) {
  const auto& all = s.captured();
  // The capture is interleaved stereo. Truncating to whole frames before doubling keeps the index
  // on a left sample: at 48000 Hz, 0.1 s is frame 4800, index 9600.
  const std::size_t begin = static_cast<std::size_t>(from * s.sampleRate()) * 2;
  const std::size_t end = std::min(all.size(), static_cast<std::size_t>(to * s.sampleRate()) * 2);
  // A window that starts past the capture reads as level 0, just like silence, so a silence check
  // has to cover time that was stepped.
  if (begin >= end) return {};
  const std::vector<float> part(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                all.begin() + static_cast<std::ptrdiff_t>(end));
  const std::vector<float> left = channelOf(part, 2, 0);
  const double level = rms(left);
  // Below this level the strongest frequency would be that of rounding noise, so it is reported as
  // 0.
  return {level > 1e-4 ? peakFrequency(left, s.sampleRate()) : 0.0, level};
}

class QueuePlaybackTest : public ::testing::Test {
 protected:
  // As a fixture member this outlives the QueueScreen, which each test makes as a local in its
  // body.
  DataDirScope data;
  ClipRef a = toneClip("a", 440.0, 1.0);
  ClipRef b = toneClip("b", 880.0, 1.0);
};

TEST_F(QueuePlaybackTest, StartsCuedAndPausedThenPlaysClipsWithThePauseBetweenAndWraps) {
  QueueScreen s({a, b});
  s.frames(1);
  EXPECT_EQ(s.source().clip(), a);
  EXPECT_TRUE(s.source().isPaused());
  // The queue's volume runs from 0 to 100 and the source's from 0 to 1, so this is a queue volume
  // of 19.
  EXPECT_FLOAT_EQ(s.source().volume(), 0.19f);
  EXPECT_FLOAT_EQ(s.mainSource().volume(), 1.0f);  // handed 30 on a 0..1 scale
  s.seconds(1.0);
  EXPECT_EQ(s.source().time(), 0.0f) << "a paused queue holds its first clip at the start";

  s.queue().ResumeMusic();
  // Drops the second rendered while paused, so that the times below count from the resume.
  s.clearCaptured();
  // Ends 0.8 s into the second round of a, which runs from 6 to 7 s; that is why the index is 0
  // again below.
  s.seconds(6.8);
  // a plays for 1 s, 2 s of silence, b for 1 s, 2 s of silence, then a again.
  EXPECT_NEAR(heard(s, 0.1, 0.9).hz, 440.0, 10.0);
  // The windows keep clear of the expected changes at 1, 3, 4 and 6 s, because a change can land a
  // frame or so late.
  EXPECT_LT(heard(s, 1.2, 2.9).level, 1e-4);
  EXPECT_NEAR(heard(s, 3.2, 3.9).hz, 880.0, 10.0);
  EXPECT_LT(heard(s, 4.2, 5.9).level, 1e-4);
  EXPECT_NEAR(heard(s, 6.2, 6.75).hz, 440.0, 10.0);
  EXPECT_EQ(s.queue().musicIndex, 0);
  EXPECT_FALSE(s.queue().pause);
  // The level follows the queue's own 0..100 volume.
  EXPECT_NEAR(heard(s, 0.1, 0.9).level, 0.19 * 0.5 / std::sqrt(2.0), 0.01);
}

TEST_F(QueuePlaybackTest, WaitingBetweenClipsTheSourceIsHeldAndAChosenClipIsSkippedPast) {
  ClipRef c = toneClip("c", 660.0, 1.0);
  QueueScreen s({a, b, c});
  s.frames(1);
  s.queue().ResumeMusic();
  s.seconds(1.5);  // a has ended; the queue waits
  // The queue raises its own pause flag while it waits, so a set flag does not have to mean that
  // the user paused.
  EXPECT_TRUE(s.queue().pause);
  EXPECT_TRUE(s.queue().hasPendingCall("PlayNext"));
  s.queue().PlayQueued(b);  // cued, held paused
  s.frames(2);
  EXPECT_EQ(s.source().clip(), b);
  EXPECT_TRUE(s.source().isPaused());
  // Now 3.6 s after the resume: the advance fell due at about 3 s and c, 1 s long, is still
  // playing.
  s.seconds(2.0);  // the pending advance still runs, on to the clip after the chosen one
  EXPECT_EQ(s.source().clip(), c);
  EXPECT_TRUE(s.source().isPlaying());
}

TEST_F(QueuePlaybackTest, WithoutLoopTheQueueRestsPastTheEndUntilPreviousPlaysTheLast) {
  QueueScreen s({a, b});
  s.queue().loop = false;
  s.frames(1);
  s.queue().PlayIndex(1);
  s.queue().ResumeMusic();
  // Covers b's 1 s and the 2 s pause after it, with a second to spare.
  s.seconds(4.0);
  // One past the last index of a two-clip list: the resting place from which PlayPrevious steps
  // back to 1.
  EXPECT_EQ(s.queue().musicIndex, 2);
  EXPECT_FALSE(s.queue().pause);
  EXPECT_FALSE(s.queue().hasPendingCall("PlayNext"));
  s.clearCaptured();
  s.seconds(1.0);
  EXPECT_LT(heard(s, 0.0, 1.0).level, 1e-4);
  s.queue().PlayPrevious();
  s.frames(1);
  EXPECT_EQ(s.queue().musicIndex, 1);
  EXPECT_EQ(s.source().clip(), b);
  EXPECT_TRUE(s.source().isPlaying());
  // Previous on the first clip wraps to the last, looping or not.
  s.queue().PlayIndex(0);
  s.queue().PlayPrevious();
  EXPECT_EQ(s.queue().musicIndex, 1);
}

TEST_F(QueuePlaybackTest, AnEmptyQueuePlaysNothingAndItsStepsChangeNothing) {
  QueueScreen s;
  s.frames(1);
  EXPECT_FALSE(s.source().hasClip());
  EXPECT_FLOAT_EQ(s.source().volume(), 0.19f);
  s.queue().PlayNext();
  EXPECT_TRUE(s.queue().pause);
  // Cleared by hand, so that a Pause() that took effect would show as true below.
  s.queue().pause = false;
  s.queue().PlayPrevious();
  s.queue().Pause();
  EXPECT_FALSE(s.queue().pause) << "no clip on the source: pause requests are ignored";
  EXPECT_EQ(s.queue().musicIndex, 0);
  s.frames(2);
  EXPECT_FALSE(s.source().hasClip());
}

TEST_F(QueuePlaybackTest, VolumeStepsStayWithinTheScaleAndMuteRemembersItsLevel) {
  QueueScreen s;
  s.frames(1);
  MusicManager& q = s.queue();
  struct Case {
    float start;
    void (*step)(MusicManager&);
    float expected;
  };
  // Steps that overshoot land on the nearer limit: 99.5 + 1 gives 100, and 0.5 - 1 gives 0.
  // Without an argument the step is 1.
  const Case cases[] = {
      {99.5f, [](MusicManager& m) { m.VolumeUp(1); }, 100.0f},
      {0.5f, [](MusicManager& m) { m.VolumeDown(1); }, 0.0f},
      {50.0f, [](MusicManager& m) { m.VolumeUp(); }, 51.0f},
      {50.0f, [](MusicManager& m) { m.VolumeDown(); }, 49.0f},
      {50.0f, [](MusicManager& m) { m.AddVolume(-500.0f); }, 0.0f},
      {50.0f, [](MusicManager& m) { m.AddVolume(500.0f); }, 100.0f},
      {50.0f, [](MusicManager& m) { m.AddVolume(-20.0f); }, 30.0f},
  };
  for (const Case& c : cases) {
    q.volume = c.start;
    c.step(q);
    EXPECT_FLOAT_EQ(q.volume, c.expected) << "from " << c.start;
  }
  q.volume = 0.0f;
  q.Mute();  // nothing muted yet: stays 0
  EXPECT_EQ(q.volume, 0.0f);
  q.volume = 40.0f;
  // Mute is a toggle: this call keeps the 40 and sets 0, and the next one puts the 40 back.
  q.Mute();
  EXPECT_EQ(q.volume, 0.0f);
  s.frames(1);
  EXPECT_EQ(s.source().volume(), 0.0f);
  q.Mute();
  EXPECT_EQ(q.volume, 40.0f);
  s.frames(1);
  EXPECT_FLOAT_EQ(s.source().volume(), 0.4f);
}

TEST_F(QueuePlaybackTest, PreviousWithinTenSecondsGoesBackLaterRestartsAndPositionStepsClamp) {
  ClipRef longClip = toneClip("long", 220.0, 20.0);
  QueueScreen s({a, longClip});
  s.frames(1);
  s.queue().PlayIndex(1);
  AudioSource& src = s.source();
  src.setTime(10.5f);
  // Past ten seconds the clip restarts. Exactly 10.0 still counts as within them, so the second
  // call goes back to index 0.
  s.queue().SkipPrevious();
  EXPECT_EQ(s.queue().musicIndex, 1);
  EXPECT_EQ(src.time(), 0.0f);
  src.setTime(10.0f);
  s.queue().SkipPrevious();
  EXPECT_EQ(s.queue().musicIndex, 0);

  s.queue().PlayIndex(1);
  src.setTime(17.0f);
  // 17 + 5 would be 22, past the 20 s clip, so the position stops at its length; below, 3 - 5
  // stops at 0.
  s.queue().DurationUp(5);
  EXPECT_FLOAT_EQ(src.time(), 20.0f);
  src.setTime(3.0f);
  s.queue().DurationDown(5);
  EXPECT_EQ(src.time(), 0.0f);
  src.setTime(3.0f);
  // The step without an argument is half a second.
  s.queue().DurationUp();
  EXPECT_FLOAT_EQ(src.time(), 3.5f);
}

TEST_F(QueuePlaybackTest, ChoosingTheCurrentClipDoesNotRestartItAndForeignClipsAreIgnored) {
  QueueScreen s({a, b});
  s.frames(1);
  s.queue().ResumeMusic();
  s.seconds(0.5);
  // No frame is stepped before the comparison, so even a playing source must report exactly this
  // time unless it was restarted.
  const float at = s.source().time();
  s.queue().PlayQueued(a);
  EXPECT_EQ(s.source().time(), at);
  // A clip that is not in the queue is neither added nor played.
  s.queue().PlayQueued(toneClip("stranger", 300.0, 1.0));
  EXPECT_EQ(s.source().clip(), a);
  s.queue().PlayQueued(b);
  EXPECT_EQ(s.queue().musicIndex, 1);
  EXPECT_EQ(s.source().clip(), b);
}

}  // namespace
}  // namespace orbitone::test
