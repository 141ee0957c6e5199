/*
 * Checks that following the rule after each frame keeps one of two players sounding: whichever has
 * just started pauses the other. The fixture builds a whole AppCore, queues one clip and keeps
 * pointers to its song player and its queue. Stepping the runtime without the rule leaves the two
 * players independent.
 */
#include "window/OnePlayerAtATime.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "screen/AppCore.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

// Five seconds far outlast the ten frames of 0.05 s a test steps through, so no clip ends by
// itself.
ClipRef tone(const char* name) {
  return std::make_shared<AudioClip>(name, 2, 48000, test::makeTone(440.0, 5.0, 48000, 2));
}

class OnePlayerAtATimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also keeps the test body from running with songs and queue still null.
    if (!core.audio()) GTEST_SKIP() << "no headless mixer";
    core.runtime().clock().setSteppedDt(0.05);
    songs = core.screen().script;
    queue = core.screen().queue;
    queue->AddClip(tone("clip"), "/music/clip.mp3");
    core.runtime().stepFrames(2);
  }

  void startSong() {
    songs->audioPlayer->setClip(tone("song"));
    songs->_pause = false;
    songs->audioPlayer->play();
  }

  // The rule follows each step, so it judges the players as that frame left them; stepFrames alone
  // would bypass it.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      core.runtime().step();
      rule.follow(songs, queue);
    }
  }

  AppCore core{AppCore::Options{}};
  Script* songs = nullptr;
  MusicManager* queue = nullptr;
  OnePlayerAtATime rule;
};

TEST_F(OnePlayerAtATimeTest, StartingEitherPlayerPausesTheOther) {
  startSong();
  frames(2);
  ASSERT_TRUE(songPlayerSounding(songs));
  ASSERT_FALSE(queuePlayerSounding(queue));

  queue->ResumeMusic();  // the queue's play button
  frames(3);
  EXPECT_TRUE(queuePlayerSounding(queue));
  EXPECT_FALSE(songPlayerSounding(songs));
  EXPECT_TRUE(songs->_pause) << "the song is paused, not stopped, so play resumes it";

  songs->Pause();  // the bar's play button resumes the song
  frames(3);
  EXPECT_TRUE(songPlayerSounding(songs));
  EXPECT_FALSE(queuePlayerSounding(queue));
  EXPECT_TRUE(queue->pause);
}

TEST_F(OnePlayerAtATimeTest, WithoutTheRuleBothPlayersSoundAtOnce) {
  // What scripts and the control interface still may do: the players stay independent.
  startSong();
  queue->ResumeMusic();
  core.runtime().stepFrames(3);
  EXPECT_TRUE(songPlayerSounding(songs));
  EXPECT_TRUE(queuePlayerSounding(queue));
}

}  // namespace
}  // namespace orbitone
