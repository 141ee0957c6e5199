/*
 * Shows one of the two recording windows at a time by switching scene objects on and off, with
 * unassigned objects skipped.
 */
#include "recording/VideoPanelController.h"

namespace orbitone {

namespace {

void setActive(SceneObject* object, bool active) {
  if (object) object->setActive(active);
}

}  // namespace

// Flips the object's own flag, so a second call undoes the first.
void VideoPanelController::ShowRecPanel() {
  object().setActive(!object().ownActive());
}

void VideoPanelController::TakeMeToRecVid() {
  showWindow(videoRecWindow, audioRecWindow);
}

void VideoPanelController::TakeMeToRecAudio() {
  showWindow(audioRecWindow, videoRecWindow);
}

void VideoPanelController::showWindow(SceneObject* shown, SceneObject* hidden) {
  setActive(recCanva, true);
  setActive(mainCanvas, false);
  setActive(shown, true);
  // Comes last, so passing one window as both arguments would leave it hidden.
  setActive(hidden, false);
}

void VideoPanelController::CancleRecordWindows() {
  setActive(mainCanvas, true);
  setActive(videoRecWindow, false);
  setActive(audioRecWindow, false);
  setActive(recCanva, false);
  ShowRecPanel();
}

}  // namespace orbitone
