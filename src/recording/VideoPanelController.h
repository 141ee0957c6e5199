#pragma once
// Switches between the main screen and the two recording windows (video and sound).
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

class VideoPanelController : public Component {
 public:
  void ShowRecPanel();
  void HideRecPanel() {}
  void TakeMeToRecAudio();
  void TakeMeToRecVid();
  void CancleRecordWindows();

  const char* typeName() const override { return "VideoPanelController"; }

  SceneObject* videoRecWindow = nullptr;
  SceneObject* audioRecWindow = nullptr;
  SceneObject* mainCanvas = nullptr;
  SceneObject* recCanva = nullptr;

 private:
  void showWindow(SceneObject* shown, SceneObject* hidden);

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("videoRecWindow", videoRecWindow)
        .watchField("audioRecWindow", audioRecWindow)
        .watchField("mainCanvas", mainCanvas)
        .watchField("recCanva", recCanva);
  }
};

}  // namespace orbitone
