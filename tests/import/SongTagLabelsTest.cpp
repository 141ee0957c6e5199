// The song list and the now-playing line show the songs' tags, read in the background, with
// the file name where a file has no title.
#include "import/SongTagLabels.h"

#include <cstdlib>

#include "ImportFixture.h"
#include "import/TagLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/AudioFixtures.h"

namespace orbitone::test {
namespace {

class SongTagLabelsTest : public ImportFixture {};

TEST_F(SongTagLabelsTest, EntriesAndNowPlayingShowTagsOrTheFileName) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  SceneObject* list = runtime->createObject("Songs");
  SceneObject* entry = runtime->createObject("SongButton");
  entry->add<Button>();
  runtime->createObject("Text", entry)->add<Label>("Song");
  player->currentSongs = list;
  player->songButton = entry;
  player->CurrentSongText = runtime->createObject("Now")->add<Label>();
  TagLibrary library;
  auto* labels = runtime->createObject("Labels")->add<SongTagLabels>();
  labels->follow(player);
  labels->library = &library;

  const std::string tagged = music.file("tagged.flac");
  ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=2 "
                         "-metadata title='A Tone' -metadata artist='The Artist' "
                         "-metadata album='Some Album' '" +
                         tagged + "'")
                            .c_str()),
            0);
  ASSERT_TRUE(writeToneMp3(music.file("plain.mp3"), 440.0, 1.0));
  player->AddSong(tagged);
  player->AddSong(music.file("plain.mp3"));
  player->AddSong(file("broken.mp3", "not audio"));
  runtime->stepFrames(1);  // asks for the tags
  library.waitUntilIdle();
  runtime->stepFrames(1);  // shows them

  auto text = [&](std::size_t i) {
    return player->_songsList[i]->componentInTree<Label>()->text();
  };
  EXPECT_EQ(text(0), "A Tone - The Artist  0:02");
  EXPECT_EQ(text(1), "plain.mp3  0:01");
  EXPECT_EQ(text(2), "broken.mp3");
  EXPECT_EQ(player->_currentPlayList._songs[0]->GetName(), "tagged.flac") << "names stay";
  // The same look marks the song that cannot play, before anyone picks it.
  EXPECT_FALSE(player->songTrouble(*player->_currentPlayList._songs[0]));
  EXPECT_FALSE(player->songTrouble(*player->_currentPlayList._songs[1]));
  const std::string* trouble = player->songTrouble(*player->_currentPlayList._songs[2]);
  ASSERT_TRUE(trouble);
  EXPECT_EQ(*trouble, "This file holds no audio we can read");

  // The controller writes the playing clip's name each frame; it shows as that song's tags,
  // also while another song is loading (the index has moved on, the clip not yet).
  player->_currentIndex = 1;
  for (int frame = 0; frame < 2; ++frame) {
    player->CurrentSongText->setText("tagged.flac");
    runtime->stepFrames(1);
    EXPECT_EQ(player->CurrentSongText->text(), "A Tone - The Artist (Some Album)");
  }
  player->CurrentSongText->setText("plain.mp3");
  runtime->stepFrames(1);
  EXPECT_EQ(player->CurrentSongText->text(), "plain.mp3");
}

TEST_F(SongTagLabelsTest, LabelsOutlivingTheirControllerStop) {
  TagLibrary library;
  auto* labels = runtime->createObject("Labels")->add<SongTagLabels>();
  labels->follow(player);
  labels->library = &library;
  runtime->step();
  runtime->destroy(&player->object());
  player = nullptr;
  runtime->stepFrames(3);  // reached into the gone controller before (ASan shows it)
}

}  // namespace
}  // namespace orbitone::test
