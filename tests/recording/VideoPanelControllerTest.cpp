/*
 * Checks which screen objects the recording panel controller shows and hides. Each fixture test
 * starts with the recording canvas hidden and the controller wired to plain scene objects, calls
 * the controller as the buttons would, and reads each object's own active flag. The last test
 * leaves the controller unwired.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "recording/VideoPanelController.h"

namespace orbitone {
namespace {

class VideoPanelControllerTest : public ::testing::Test {
 protected:
  VideoPanelControllerTest() {
    SceneObject* panelObject = runtime.createObject("RecPanel");
    panel = panelObject->add<VideoPanelController>();
    panel->videoRecWindow = runtime.createObject("VideoWindow");
    panel->audioRecWindow = runtime.createObject("AudioWindow");
    panel->mainCanvas = runtime.createObject("MainCanvas");
    panel->recCanva = runtime.createObject("RecCanvas");
    panel->recCanva->setActive(false);
    runtime.step();
  }
  // Reads the object's own flag, so a hidden parent would make no difference here.
  bool shown(SceneObject* o) const { return o->ownActive(); }

  Runtime runtime;
  VideoPanelController* panel = nullptr;
};

TEST_F(VideoPanelControllerTest, ShowRecPanelTogglesThePanel) {
  panel->ShowRecPanel();
  EXPECT_FALSE(shown(&panel->object()));
  panel->ShowRecPanel();
  EXPECT_TRUE(shown(&panel->object()));
  // Called on a shown panel, this leaves it shown, whatever the name suggests.
  panel->HideRecPanel();
  EXPECT_TRUE(shown(&panel->object()));
}

TEST_F(VideoPanelControllerTest, EachWindowReplacesTheMainScreenAndTheOtherWindow) {
  panel->TakeMeToRecVid();
  EXPECT_TRUE(shown(panel->recCanva));
  EXPECT_FALSE(shown(panel->mainCanvas));
  EXPECT_TRUE(shown(panel->videoRecWindow));
  EXPECT_FALSE(shown(panel->audioRecWindow));

  // Goes straight from one window to the other with no cancel between, so the call itself has to
  // hide the video window.
  panel->TakeMeToRecAudio();
  EXPECT_TRUE(shown(panel->recCanva));
  EXPECT_FALSE(shown(panel->mainCanvas));
  EXPECT_TRUE(shown(panel->audioRecWindow));
  EXPECT_FALSE(shown(panel->videoRecWindow));
}

TEST_F(VideoPanelControllerTest, CancelGoesBackToTheMainScreenAndTogglesThePanel) {
  panel->TakeMeToRecAudio();
  panel->CancleRecordWindows();
  EXPECT_TRUE(shown(panel->mainCanvas));
  EXPECT_FALSE(shown(panel->videoRecWindow));
  EXPECT_FALSE(shown(panel->audioRecWindow));
  EXPECT_FALSE(shown(panel->recCanva));
  // The panel was still shown before the cancel, so its toggle ends in hidden.
  EXPECT_FALSE(shown(&panel->object()));
}

TEST(VideoPanelControllerUnwired, WindowsNotSetAreSkipped) {
  Runtime runtime;
  auto* panel = runtime.createObject("RecPanel")->add<VideoPanelController>();
  panel->TakeMeToRecVid();
  panel->TakeMeToRecAudio();
  panel->CancleRecordWindows();
  // With no windows set, the cancel must still get as far as toggling its own panel.
  EXPECT_FALSE(panel->object().ownActive());
}

}  // namespace
}  // namespace orbitone
