// Loading songs, the per-frame step, and the transport operations, on real MP3s and the real
// mixer.
#include <cmath>

#include "PlayerFixture.h"

namespace orbitone::test {
namespace {

class PlayerTransport : public PlayerFixture {};

TEST_F(PlayerTransport, PlayingAnEntryLoadsItsClipAndDrivesTheWidgets) {
  start();
  // Long enough that decoding spans several frames, so the progress slider is seen moving
  // however quickly this machine decodes.
  player().AddSong(tone("a.mp3", 1000.0, 20.0));
  EXPECT_FALSE(source().clip());  // adding never plays

  screen->clickEntry(0);
  EXPECT_EQ(player().currentSongIndex(), 0);
  bool loadingShown = false;
  ASSERT_TRUE(screen->stepUntil([&] {
    loadingShown = loadingShown || screen->loading->ownActive();
    return source().clip() != nullptr;
  }));
  EXPECT_TRUE(loadingShown);
  EXPECT_FALSE(screen->loading->ownActive());
  EXPECT_GT(screen->download->value(), 0.0f);
  EXPECT_TRUE(player()._started);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(screen->songText->text(), "a.mp3");
  EXPECT_EQ(screen->totalTime->text(), "0:20");
  EXPECT_NEAR(screen->progress->maxValue(), 20.0f, 0.05f);

  screen->frames(66);  // a little over a second
  EXPECT_EQ(screen->playButton->sprite().name, "pause");
  EXPECT_EQ(screen->currentTime->text(), "0:01");
  EXPECT_NEAR(screen->progress->value(), source().time(), 1.0f / 30);
  EXPECT_EQ(screen->pitchText->text(), "1");
}

struct StepCase {
  const char* name;
  int startedIndex;  // entry clicked first; -1 for none
  bool next;         // Next, else Previous
  int expectedIndex;
};

class PlayerNextPrevious : public PlayerFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PlayerNextPrevious, MovesWithinTheListAsTheButtonsPromise) {
  const StepCase& c = GetParam();
  start();
  for (const char* name : {"1.mp3", "2.mp3", "3.mp3"}) player().AddSong(tone(name, 1000.0, 0.5));
  if (c.startedIndex >= 0) {
    screen->clickEntry(static_cast<std::size_t>(c.startedIndex));
    // Loads race each other, so let the first one land before stepping.
    ASSERT_TRUE(screen->waitForClip(std::to_string(c.startedIndex + 1) + ".mp3"));
  }
  if (c.next)
    player().Next();
  else
    player().Previous();
  EXPECT_EQ(player().currentSongIndex(), c.expectedIndex);
  std::string expectedClip =
      c.expectedIndex >= 0 ? std::to_string(c.expectedIndex + 1) + ".mp3" : "";
  if (!expectedClip.empty()) {
    EXPECT_TRUE(screen->stepUntil([&] { return screen->playerRoutines() == 0; }));
    ASSERT_TRUE(source().clip());
    EXPECT_EQ(source().clip()->name(), expectedClip);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerNextPrevious,
                         ::testing::Values(StepCase{"NextWithNoSongPlaysTheFirst", -1, true, 0},
                                           StepCase{"NextGoesOn", 0, true, 1},
                                           StepCase{"NextOnTheLastWrapsToTheFirst", 2, true, 0},
                                           StepCase{"PreviousGoesBack", 2, false, 1},
                                           StepCase{"PreviousOnTheFirstDoesNothing", 0, false, 0},
                                           StepCase{"PreviousWithNoSongDoesNothing", -1, false,
                                                    -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTransport, NextWithAnEmptyListDoesNothing) {
  start();
  player().Next();
  EXPECT_EQ(player().currentSongIndex(), -1);
  EXPECT_EQ(screen->playerRoutines(), 0u);
}

TEST_F(PlayerTransport, EndOfTheLastSongInRepeatAllLoadsTheFirstExactlyOnce) {
  start();
  player().AddSong(tone("a.mp3", 1000.0, 0.5));
  player().AddSong(tone("b.mp3", 1500.0, 0.5));
  screen->clickEntry(1);
  ASSERT_TRUE(screen->waitForClip("b.mp3"));

  // A load can start and finish within one step, so count the clips the source is given (each
  // load makes a new one) and the loads running at once, not the frames a load was seen in.
  std::size_t mostLoads = 0;
  int clipsGiven = 0;
  const AudioClip* lastClip = source().clip().get();
  auto watch = [&] {
    mostLoads = std::max(mostLoads, screen->playerRoutines());
    if (source().clip().get() != lastClip) ++clipsGiven;
    lastClip = source().clip().get();
  };
  ASSERT_TRUE(screen->stepUntil([&] {
    watch();
    return source().clip()->name() == "a.mp3" && source().isPlaying();
  }));
  EXPECT_LE(mostLoads, 1u);
  EXPECT_EQ(player().currentSongIndex(), 0);

  // And a goes on from its start rather than being started again.
  float before = source().time();
  for (int frame = 0; frame < 6; ++frame) {
    screen->frames(1);
    watch();
  }
  EXPECT_EQ(clipsGiven, 1);
  EXPECT_GT(source().time(), before);
  EXPECT_EQ(screen->playerRoutines(), 0u);
}

TEST_F(PlayerTransport, EndOfSongInRepeatOneRestartsTheSameClipWithoutLoading) {
  start();
  player().ChangeMode();
  EXPECT_TRUE(screen->repeatOne->ownActive());
  EXPECT_FALSE(screen->repeatAll->ownActive());
  player().AddSong(tone("a.mp3", 1000.0, 0.5));
  player().AddSong(tone("b.mp3", 1000.0, 0.5));
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("a.mp3"));
  ClipRef clip = source().clip();

  float last = source().time();
  int restarts = 0;
  for (int frame = 0; frame < 100; ++frame) {  // 1.67 s: three endings of a 0.5 s clip
    screen->frames(1);
    EXPECT_EQ(screen->playerRoutines(), 0u);
    if (source().time() < last) ++restarts;
    last = source().time();
  }
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(source().clip(), clip);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(player().currentSongIndex(), 0);

  player().ChangeMode();
  EXPECT_FALSE(screen->repeatOne->ownActive());
  EXPECT_TRUE(screen->repeatAll->ownActive());
}

TEST_F(PlayerTransport, PausedBeforeTheFirstSongItLoadsSilentlyAndPlaysFromTheStart) {
  start();
  player().Pause();
  EXPECT_EQ(screen->playButton->sprite().name, "play");
  player().AddSong(tone("a.mp3", 1000.0, 2.0));
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("a.mp3"));
  screen->frames(30);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_FLOAT_EQ(source().time(), 0.0f);
  EXPECT_FLOAT_EQ(player()._beforePauseValue, -1.0f);

  player().Pause();
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(screen->playButton->sprite().name, "pause");
  screen->frames(6);
  EXPECT_NEAR(source().time(), 0.1f, 0.02f);
}

TEST_F(PlayerTransport, PauseAt42Point5AndResumeGoesOnFromThere) {
  start();
  player().AddSong(tone("long.mp3", 1000.0, 45.0));
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("long.mp3"));
  screen->progress->slideTo(42.5f);
  EXPECT_NEAR(source().time(), 42.5f, 0.01f);

  player().Pause();
  EXPECT_NEAR(player()._beforePauseValue, 42.5f, 0.01f);
  screen->frames(30);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_NEAR(source().time(), 42.5f, 0.01f);
  EXPECT_EQ(screen->currentTime->text(), "0:42");

  player().Pause();
  EXPECT_NEAR(source().time(), 42.5f, 0.01f);
  screen->frames(30);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_NEAR(source().time(), 43.0f, 0.02f);
}

TEST_F(PlayerTransport, HeldSliderStopsFollowingAndReleaseSeeksToIt) {
  start();
  player().AddSong(tone("a.mp3", 1000.0, 3.0));
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("a.mp3"));

  screen->progress->press();
  EXPECT_TRUE(player().ProgressSelect);
  screen->progress->setValue(2.5f);
  screen->frames(30);
  EXPECT_FLOAT_EQ(screen->progress->value(), 2.5f);
  EXPECT_NEAR(source().time(), 0.5f, 0.02f);  // playback went on meanwhile

  screen->progress->release();
  EXPECT_FALSE(player().ProgressSelect);
  EXPECT_NEAR(source().time(), 2.5f, 0.01f);
  screen->frames(6);
  EXPECT_NEAR(screen->progress->value(), 2.6f, 0.02f);
}

struct BadFileCase {
  const char* label;
  const char* name;
  const char* content;  // nullptr: no such file
  const char* warning;  // the one line logged, up to the end of this text
  const char* trouble;  // what the song's row says
};

class PlayerBadFile : public PlayerFixture, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PlayerBadFile, KeepsThePreviousClipLogsOneLineAndHidesTheLoadingIndicator) {
  const BadFileCase& c = GetParam();
  start();
  player().AddSong(tone("good.mp3", 1000.0, 10.0));
  std::string bad = data.path() + "/music/" + c.name;
  if (c.content) fs::appendText(bad, c.content);
  player().AddSong(bad);
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("good.mp3"));
  ClipRef good = source().clip();

  std::size_t logBefore = DevLog::instance().size();
  screen->loading->setActive(true);  // as an earlier load would leave it
  screen->clickEntry(1);
  EXPECT_EQ(player().currentSongIndex(), 1);
  ASSERT_TRUE(screen->stepUntil([&] { return screen->playerRoutines() == 0; }));
  screen->frames(1);
  EXPECT_EQ(source().clip(), good);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(screen->songText->text(), "good.mp3");
  EXPECT_FALSE(screen->loading->ownActive());
  std::vector<std::string> warnings;
  for (const auto& line : DevLog::instance().linesSince(logBefore))
    if (line.level >= LogLevel::Warning) warnings.push_back(line.text);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
  // The list's mark stays on the song that sounds; the failed one says why on its row.
  EXPECT_EQ(player().playingSong(), player()._currentPlayList.GetSong(0));
  const std::string* trouble = player().songTrouble(*player()._currentPlayList.GetSong(1));
  ASSERT_TRUE(trouble);
  EXPECT_EQ(*trouble, c.trouble);
  EXPECT_FALSE(player().songTrouble(*player()._currentPlayList.GetSong(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerBadFile,
    ::testing::Values(
        BadFileCase{"Missing", "gone.mp3", nullptr, "gone.mp3 is gone", "The file is gone"},
        BadFileCase{"Corrupt", "bad.mp3", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
                    "bad.mp3 is not an audio file", "This file holds no audio we can read"},
        BadFileCase{"Unsupported", "notes.flac", "not audio at all, only words",
                    "notes.flac is not an audio file", "This file holds no audio we can read"}),
    [](const auto& info) { return std::string(info.param.label); });

// A slow load picked first must not replace the song picked after it; a burst of picks of a
// long song decodes it once, not once per pick.
TEST_F(PlayerTransport, TheSongPickedLastPlaysAndEarlierLoadsAreCancelled) {
  start();
  player().AddSong(tone("long.mp3", 1000.0, 60.0));
  player().AddSong(tone("short.mp3", 500.0, 0.5));
  for (int i = 0; i < 15; ++i) screen->clickEntry(0);
  screen->clickEntry(1);
  EXPECT_EQ(player().currentSongIndex(), 1);
  ASSERT_TRUE(screen->stepUntil([&] { return screen->playerRoutines() == 0; }));
  screen->frames(2);
  ASSERT_TRUE(source().clip());
  EXPECT_EQ(source().clip()->name(), "short.mp3");
  EXPECT_EQ(player().currentSongIndex(), 1);
  EXPECT_FALSE(screen->loading->ownActive());
}

// Deleting or clearing the song being loaded ends its load, and nothing arrives afterwards.
TEST_F(PlayerTransport, DeletingOrClearingTheSongBeingLoadedCancelsItsLoad) {
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear" : "delete");
    start();
    player().AddSong(tone("long.mp3", 1000.0, 60.0));
    screen->clickEntry(0);
    if (clear)
      player().ClearAllSongs();
    else
      player().DeleteSong();
    ASSERT_TRUE(screen->stepUntil([&] { return screen->playerRoutines() == 0; }, 30));
    screen->frames(2);
    EXPECT_FALSE(source().clip());
    EXPECT_FALSE(screen->loading->ownActive());
  }
}

TEST_F(PlayerTransport, DestroyingThePlayerWhileALoadWaitsEndsTheLoad) {
  start();
  player().AddSong(tone("long.mp3", 1000.0, 45.0));
  screen->clickEntry(0);
  ASSERT_EQ(screen->playerRoutines(), 1u);
  screen->runtime().destroy(&player().object());
  screen->frames(1);
  EXPECT_EQ(screen->playerRoutines(), 0u);
  screen->frames(10);
  EXPECT_FALSE(source().clip());

  // Its song entries are still on the screen; pressing one now reaches nothing.
  ASSERT_EQ(screen->songList->childCount(), 1u);
  screen->songList->child(0)->component<Button>()->click();
  screen->frames(1);
  EXPECT_EQ(screen->playerRoutines(), 0u);
}

// Songs over the streaming threshold (lowered here so short tones stream) drive the player as
// songs in memory do: the slider's range is the song's length, a release seeks, the end moves
// on to the next song, and repeat-one starts the same streamed clip again.
TEST_F(PlayerTransport, StreamedSongsSeekEndAndRepeatAsSongsInMemory) {
  StreamSongsLongerThan streaming(0.2);
  start();
  player().AddSong(tone("a.mp3", 1000.0, 0.5));
  player().AddSong(tone("b.mp3", 1500.0, 3.0));
  screen->clickEntry(1);
  ASSERT_TRUE(screen->waitForClip("b.mp3"));
  ASSERT_TRUE(source().clip()->streamed());
  // It plays while it is counted; the slider takes the exact length once that is known.
  ASSERT_TRUE(screen->stepUntil([&] { return source().clip()->lengthKnown(); }));
  screen->frames(1);
  EXPECT_FLOAT_EQ(screen->progress->maxValue(), 3.0f);

  screen->progress->press();
  screen->progress->setValue(2.5f);
  screen->progress->release();
  EXPECT_NEAR(source().time(), 2.5f, 1e-4f);
  screen->frames(6);
  EXPECT_NEAR(source().time(), 2.6f, 0.02f);

  ASSERT_TRUE(screen->stepUntil(
      [&] { return source().clip()->name() == "a.mp3" && source().isPlaying(); }));
  EXPECT_EQ(player().currentSongIndex(), 0);
  EXPECT_TRUE(source().clip()->streamed());

  player().ChangeMode();
  ASSERT_TRUE(screen->repeatOne->ownActive());
  ClipRef clip = source().clip();
  float last = source().time();
  int restarts = 0;
  for (int frame = 0; frame < 70; ++frame) {  // 1.17 s: two endings of a 0.5 s clip
    screen->frames(1);
    if (source().time() < last) ++restarts;
    last = source().time();
  }
  EXPECT_EQ(restarts, 2);
  EXPECT_EQ(source().clip(), clip);
  EXPECT_TRUE(source().isPlaying());
}

}  // namespace
}  // namespace orbitone::test
