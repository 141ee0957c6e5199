// The queue player's screen: texts, the clip list and its items, the bars and the volume panels.
#include <gtest/gtest.h>

#include "QueueScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

class QueueScreenTest : public ::testing::Test {
 protected:
  DataDirScope data;
};

float itemY(const QueueScreen& s, const ClipRef& clip) {
  return s.item(clip)->localPosition().y;
}

TEST_F(QueueScreenTest, EmptyViewThenTheClipsNameTimesBarAndPicture) {
  QueueScreen s;
  s.frames(1);
  EXPECT_EQ(s.title->text(), "Press ADD MUSIC");
  EXPECT_EQ(s.timeNow->text(), "0:00");
  EXPECT_EQ(s.timeThen->text(), "0.00");

  ClipRef a = toneClip("Morning", 440.0, 75.0);
  s.queue().AddClip(a, "/music/Morning.mp3");
  s.frames(1);
  EXPECT_EQ(s.title->text(), "Morning");
  EXPECT_EQ(s.timeThen->text(), "1:15");
  EXPECT_EQ(s.playPauseImage->sprite().name, "play");
  EXPECT_FLOAT_EQ(s.durationBar->maxValue(), 75.0f);
  const auto labels = s.item(a)->componentsInTree<Label>();
  EXPECT_EQ(labels.at(0)->text(), "Morning");
  EXPECT_EQ(labels.at(1)->text(), "1:15");

  s.clickPlay(a);  // the current clip: not restarted, still paused
  s.queue().ResumeMusic();
  s.seconds(1.2);
  EXPECT_EQ(s.playPauseImage->sprite().name, "pause");
  EXPECT_EQ(s.timeNow->text(), "0:01");
  EXPECT_TRUE(s.lit(a));

  // The bar seeks, but never to the very end.
  s.durationBar->slideTo(30.0f);
  EXPECT_NEAR(s.source().time(), 30.0f, 1e-3);
  s.durationBar->slideTo(75.0f);
  EXPECT_LT(s.source().time(), 31.0f);
}

TEST_F(QueueScreenTest, ItemsStackDownwardsAndTheListGrowsFromTheSixth) {
  std::vector<ClipRef> clips;
  for (int i = 0; i < 6; ++i) clips.push_back(toneClip("clip" + std::to_string(i), 440.0, 1.0));
  QueueScreen s;
  // Items copy the template's place and take their own scale, so the template is moved off
  // the origin and shrunk to show both.
  s.itemTemplate->setLocalPosition(glm::vec3(0.0f, -20.0f, 0.0f));
  s.itemTemplate->setLocalScale(glm::vec3(0.5f));
  for (int i = 0; i < 5; ++i)
    s.queue().AddClip(clips[static_cast<std::size_t>(i)],
                      "/music/clip" + std::to_string(i) + ".mp3");
  s.frames(1);
  EXPECT_EQ(s.screen().playlistContentHeight, 0.0f);
  s.queue().AddClip(clips[5], "/music/clip5.mp3");
  EXPECT_EQ(s.screen().playlistContentHeight, 40.0f);
  EXPECT_FLOAT_EQ(itemY(s, clips[0]), -20.0f);  // where the template sits
  EXPECT_FLOAT_EQ(itemY(s, clips[5]) - itemY(s, clips[0]), -200.0f);
  EXPECT_EQ(s.item(clips[0])->localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(s.queue().AddClip(clips[5], "/music/clip5.mp3")) << "one item per clip";
  EXPECT_EQ(s.queue().musics.size(), 6u);
}

TEST_F(QueueScreenTest, RemovingClipsClosesTheGapAndKeepsOrMovesOnFromTheCurrentClip) {
  ClipRef a = toneClip("a", 440.0, 5.0), b = toneClip("b", 550.0, 5.0),
          c = toneClip("c", 660.0, 5.0), d = toneClip("d", 770.0, 5.0);
  QueueScreen s({a, b, c, d});
  s.frames(1);
  s.queue().PlayIndex(2);
  s.queue().ResumeMusic();
  s.frames(2);
  const float cBefore = itemY(s, c);

  s.clickRemove(b);  // before the current clip
  s.frames(1);
  EXPECT_FLOAT_EQ(itemY(s, c), cBefore + 40.0f);
  EXPECT_EQ(s.screen().playlistContentHeight, 0.0f);
  EXPECT_EQ(s.queue().musics, (std::vector<ClipRef>{a, c, d}));
  EXPECT_EQ(s.queue().musicPathList,
            (std::vector<std::string>{"/music/a.mp3", "/music/c.mp3", "/music/d.mp3"}));
  EXPECT_EQ(s.source().clip(), c);
  EXPECT_TRUE(s.lit(c));
  EXPECT_FALSE(s.lit(a));

  s.clickRemove(c);  // the current clip, while it plays: the next one starts
  s.frames(2);
  EXPECT_EQ(s.item(c), nullptr);
  EXPECT_EQ(s.source().clip(), d);
  EXPECT_TRUE(s.source().isPlaying());
  EXPECT_TRUE(s.lit(d));

  s.clickRemove(d);  // the last and current: wraps to the first
  s.frames(1);
  EXPECT_EQ(s.source().clip(), a);
  s.clickRemove(a);  // and the queue is empty
  s.frames(1);
  EXPECT_FALSE(s.source().hasClip());
  EXPECT_EQ(s.title->text(), "Press ADD MUSIC");
  // Filling it again cues the new first clip, ready to play from its item.
  ClipRef e = toneClip("e", 880.0, 5.0);
  s.queue().AddClip(e, "/music/e.mp3");
  s.frames(1);
  EXPECT_EQ(s.source().clip(), e);
  EXPECT_EQ(s.queue().musicIndex, 0);
}

// The control interface names a clip by its place in the list, the very list the removal
// changes: the clip removed, the one playing and the index must all follow from the clip
// named, not from whatever the list holds at that place afterwards.
TEST_F(QueueScreenTest, RemovingByIndexThroughControlsRemovesTheClipNamed) {
  ClipRef a = toneClip("a", 440.0, 5.0), b = toneClip("b", 550.0, 5.0),
          c = toneClip("c", 660.0, 5.0), d = toneClip("d", 770.0, 5.0);
  QueueScreen s({a, b, c, d});
  s.frames(1);
  s.queue().PlayIndex(1);
  s.queue().ResumeMusic();
  s.frames(2);
  const auto remove = [&](int index) {
    s.core().registry().call("UIManager", "RemoveMusic", Json::array({index}));
    s.frames(1);
  };

  remove(0);  // before the current clip: b keeps playing
  EXPECT_EQ(s.queue().musics, (std::vector<ClipRef>{b, c, d}));
  EXPECT_EQ(s.source().clip(), b);
  EXPECT_EQ(s.queue().musicIndex, 0);

  remove(0);  // the current clip: the next one starts
  EXPECT_EQ(s.queue().musics, (std::vector<ClipRef>{c, d}));
  EXPECT_EQ(s.source().clip(), c);
  EXPECT_EQ(s.queue().musicIndex, 0);
  EXPECT_TRUE(s.source().isPlaying());

  remove(1);  // the last element of the list, not the current one
  EXPECT_EQ(s.queue().musics, (std::vector<ClipRef>{c}));
  EXPECT_EQ(s.source().clip(), c);
  EXPECT_EQ(s.item(d), nullptr);

  remove(0);
  EXPECT_TRUE(s.queue().musics.empty());
  EXPECT_FALSE(s.source().hasClip());
}

TEST_F(QueueScreenTest, TheVolumePanelStaysOpenFiveSecondsAfterTheLastChange) {
  QueueScreen s;
  s.frames(1);
  s.volumeBar->slideTo(30.0f);
  EXPECT_EQ(s.queue().volume, 30.0f);
  EXPECT_TRUE(s.volumePanel->ownActive());
  s.seconds(3.0);
  s.volumeBar->slideTo(40.0f);
  s.seconds(4.0);
  EXPECT_TRUE(s.volumePanel->ownActive()) << "7 s after the first change, 4 s after the last";
  s.queue().VolumeUp();  // the steps open it too, and the bar shows the new volume
  s.frames(1);
  EXPECT_FLOAT_EQ(s.queue().volume, 41.0f);
  EXPECT_FLOAT_EQ(s.volumeBar->value(), 41.0f);
  s.seconds(4.9);
  EXPECT_TRUE(s.volumePanel->ownActive());
  s.seconds(0.2);
  EXPECT_FALSE(s.volumePanel->ownActive());

  s.screen().VolumeControl();
  EXPECT_TRUE(s.volumePanel->ownActive());
  s.screen().VolumeControl();
  EXPECT_FALSE(s.volumePanel->ownActive());
  EXPECT_FALSE(s.screen().hasPendingCall("HideVolumeControl"));
}

TEST_F(QueueScreenTest, TheOtherVolumePanelHidesTenSecondsAfterTheFirstRequest) {
  QueueScreen s;
  SceneObject* panel = s.runtime().createObject("PanelVolume");
  auto* show = panel->add<showVOLUME>();
  show->VolumePanel = panel;
  s.frames(1);
  EXPECT_FALSE(panel->ownActive());
  show->ShowPanelVolume();
  EXPECT_TRUE(panel->ownActive());
  s.seconds(4.0);
  show->ShowPanelVolume();
  s.seconds(5.9);
  EXPECT_TRUE(panel->ownActive());
  s.seconds(0.2);
  EXPECT_FALSE(panel->ownActive());
}

}  // namespace
}  // namespace orbitone::test
