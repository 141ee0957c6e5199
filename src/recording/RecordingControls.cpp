#include "recording/RecordingControls.h"

#include "platform/ui/Button.h"

namespace orbitone {

void setShown(SceneObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setShown(Button* button, bool shown) {
  if (button) button->object().setActive(shown);
}

void setInteractable(Button* button, bool interactable) {
  if (button) button->setInteractable(interactable);
}

void setInteractable(const std::vector<Button*>& buttons, bool interactable) {
  for (Button* button : buttons) setInteractable(button, interactable);
}

}  // namespace orbitone
