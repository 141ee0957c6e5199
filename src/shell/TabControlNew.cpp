/*
 * Each switch is one pass through ChangeTab: the name picks a branch, showPanels leaves one panel
 * active, and the camera, extra objects and listener handler are then set to match. The panels'
 * own active flags serve as the record of the current tab, so a request for the tab already
 * showing ends early. Object, camera, handler and slider pointers may be null, and their step is
 * then skipped.
 */
#include "shell/TabControlNew.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "spatial/ManualHandler.h"

namespace orbitone {

namespace {

void setShown(SceneObject* object, bool shown) {
  if (object) object->setActive(shown);
}

// A null panel counts as not shown, so a switch to its tab runs in full every time.
bool isShown(const SceneObject* object) {
  return object && object->ownActive();
}

void setCamera(Camera* camera, bool on) {
  if (camera) camera->setEnabled(on);
}

}  // namespace

// Compares pointers, so passing null hides every panel that is set.
void TabControlNew::showPanels(SceneObject* shown) {
  for (SceneObject* panel : {playList, spectrum, manualHandler, settings})
    setShown(panel, panel == shown);
}

// Indices follow the header's constants, not the panel order: 2 lights the playlist entries and
// turns off 0, 1 and 3.
void TabControlNew::markIndicator(int index) {
  for (int i = 0; i < 4; ++i) {
    setShown(indicators[i], i == index);
    setShown(indicatorText[i], i == index);
  }
}

void TabControlNew::ChangeTab(const std::string& tab) {
  if (tab == "playList") {
    if (isShown(playList)) return;
    showPanels(playList);
    markIndicator(kPlayListIndex);
    setShown(spectrumSetting, false);
    setShown(visibilityChanger, false);
    setCamera(maincamera, true);
    if (handler) handler->ToAuto();
  } else if (tab == "spectrum") {
    if (isShown(spectrum)) return;
    showPanels(spectrum);
    markIndicator(kSpectrumIndex);
    setShown(visibilityChanger, true);
    setCamera(maincamera, false);
    setShown(spectrumSetting, true);
    logInfo("spectrum was clicked");
    if (handler) handler->ToAuto();
  } else if (tab == "manualHandler") {
    if (isShown(manualHandler)) return;
    showPanels(manualHandler);
    markIndicator(kManualIndex);
    setCamera(maincamera, true);
    setShown(spectrumSetting, false);
    setShown(visibilityChanger, false);
    manualCounter_ = 2;
    if (handler) handler->Tomanual();
    // The manual tab always opens with a narrow source, in the source's degrees.
    if (manager && manager->audioPlayer) manager->audioPlayer->setSpread(1.0f);
    if (slider) slider->setValue(1.0f);
  } else if (tab == "setting") {
    if (isShown(settings)) return;
    showPanels(settings);
    markIndicator(kSettingsIndex);
    setShown(spectrumSetting, false);
    setShown(visibilityChanger, false);
    setCamera(maincamera, true);
    logInfo("setting is clicked");
    if (handler) handler->ToAuto();
  } else {
    // With no early return here, repeating an unknown name applies everything again.
    showPanels(playList);
    setCamera(maincamera, true);
    setShown(spectrumSetting, false);
    setShown(visibilityChanger, false);
    if (handler) handler->ToAuto();
  }
  // Not reached when a branch returned early, so asking for the current tab does not run it.
  if (afterSwitch) afterSwitch();
}

}  // namespace orbitone
