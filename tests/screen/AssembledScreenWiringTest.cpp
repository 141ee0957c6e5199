// The shipped screen as assembled: the listener objects of manual mode and the recording
// panels, checked through what a user hears and sees.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "recording/VideoPanelController.h"
#include "screen/AppCore.h"
#include "spatial/ManualHandler.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Expects interleaved stereo and gives the average level of the two channels in decibels. The tiny
// added term keeps the logarithm finite: pure silence comes out as -240 dB.
double decibels(const std::vector<float>& interleaved) {
  const auto levels =
      test::rms(test::channelOf(interleaved, 2, 0)) + test::rms(test::channelOf(interleaved, 2, 1));
  return 20.0 * std::log10(levels / 2.0 + 1e-12);
}

class AssembledScreenWiringTest : public ::testing::Test {
 protected:
  // Declared before the core, so the temporary data folder is in place when the core is built and
  // is still there when the core is destroyed.
  test::DataDirScope data;
  AppCore core{AppCore::Options{}};
  // This reference and the next point into the core, so they must stay declared after it.
  ScreenParts& parts = core.screen();
  Runtime& runtime = core.runtime();
};

TEST_F(AssembledScreenWiringTest, ManualModeKeepsTheSongAtItsLevel) {
  runtime.step();
  ASSERT_NE(core.audio(), nullptr);
  const std::string song = data.path() + "/tone.mp3";
  ASSERT_TRUE(test::writeToneMp3(song, 1000.0, 6.0, 48000, 2));
  parts.script->AddSong(song);
  parts.script->Next();
  // The clip is loaded while frames go by, so each round runs a frame and then sleeps for 1 ms of
  // real time. The loop gives up after 2000 rounds, and the assertion below reports it.
  for (int i = 0; i < 2000 && !parts.songSource->clip(); ++i) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(parts.songSource->clip(), nullptr);
  test::renderSeconds(*core.audio(), runtime, 0.2);  // past the mixer's fade-in
  const double automatic = decibels(test::renderSeconds(*core.audio(), runtime, 0.5));

  parts.manual->Tomanual();
  // This stretch is rendered and thrown away, so the measurement does not include the moment of
  // switching.
  test::renderSeconds(*core.audio(), runtime, 0.2);
  const double manual = decibels(test::renderSeconds(*core.audio(), runtime, 0.5));
  // Rules out silence, since two silent renders would both measure -240 dB and pass the comparison
  // below.
  EXPECT_GT(automatic, -40.0);
  EXPECT_NEAR(manual, automatic, 3.0);

  parts.manual->ToAuto();
  test::renderSeconds(*core.audio(), runtime, 0.2);
  // Measured against the first automatic level and not the manual one, so small shifts from two
  // switches cannot add up unseen.
  EXPECT_NEAR(decibels(test::renderSeconds(*core.audio(), runtime, 0.5)), automatic, 3.0);
}

// After every step of these sequences exactly one of the main screen and a recording window
// is what the user sees.
TEST_F(AssembledScreenWiringTest, ThePanelTogglesNeverHideBothTheScreenAndTheWindows) {
  runtime.step();
  VideoPanelController& panels = *parts.recordPanels;
  using Step = void (VideoPanelController::*)();
  struct Named {
    const char* name;
    Step step;
  };
  const Named show{"ShowRecPanel", &VideoPanelController::ShowRecPanel};
  const Named audio{"TakeMeToRecAudio", &VideoPanelController::TakeMeToRecAudio};
  const Named video{"TakeMeToRecVid", &VideoPanelController::TakeMeToRecVid};
  const Named cancel{"CancleRecordWindows", &VideoPanelController::CancleRecordWindows};
  // The sequences mix the toggle with direct jumps and cancels, because what a toggle does depends
  // on the steps before it.
  for (const std::vector<Named>& sequence : std::vector<std::vector<Named>>{
           {show, audio, show},
           {show, video, cancel},
           {video, audio, cancel, show, audio, cancel},
       }) {
    // Collects the steps taken so far, so a failure names the whole way to it, as in
    // \"ShowRecPanel > TakeMeToRecAudio\".
    std::string done;
    for (const Named& step : sequence) {
      (panels.*step.step)();
      runtime.step();
      done += std::string(done.empty() ? "" : " > ") + step.name;
      // activeInTree also takes the parents into account, so a window whose canvas is hidden
      // counts as not visible even if its own flag is set.
      const int visible = int(panels.mainCanvas->activeInTree()) +
                          int(panels.videoRecWindow->activeInTree()) +
                          int(panels.audioRecWindow->activeInTree());
      EXPECT_EQ(visible, 1) << done;
    }
    // Gets ready for the next sequence: the cancel brings the main screen back but also toggles
    // the panel, so a panel left shown is toggled once more to hide it.
    panels.CancleRecordWindows();
    if (panels.object().ownActive()) panels.ShowRecPanel();
  }
}

// People play the song they record: a recording window leaves the transport usable and hides
// only the ways into the other window.
TEST_F(AssembledScreenWiringTest, ARecordingWindowLeavesTheTransportUsable) {
  runtime.step();
  VideoPanelController& panels = *parts.recordPanels;
  const ScreenWidgets& w = parts.widgets;
  using Step = void (VideoPanelController::*)();
  // Both windows are tried on the same screen, which is why the loop ends with a cancel and a
  // check that the main screen is back.
  for (Step open :
       {&VideoPanelController::TakeMeToRecVid, &VideoPanelController::TakeMeToRecAudio}) {
    (panels.*open)();
    runtime.step();
    // Being interactable is not enough, as a button can be enabled and still sit under something
    // hidden; isLive is asked as well.
    for (Button* b : {w.play, w.next, w.previous, w.repeat}) {
      EXPECT_TRUE(b->interactable() && b->isLive()) << b->object().path();
    }
    EXPECT_TRUE(w.progress->isLive());
    EXPECT_FALSE(panels.mainCanvas->activeInTree());
    // The button that opens the video window lies under the hidden main canvas, so its click must
    // be refused.
    EXPECT_FALSE(panels.mainCanvas->findChild("RecordVideo")->component<Button>()->click());
    panels.CancleRecordWindows();
    runtime.step();
    EXPECT_TRUE(panels.mainCanvas->activeInTree());
  }
}

}  // namespace
}  // namespace orbitone
