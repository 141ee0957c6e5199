#pragma once
// Small steps shared by the recording operations of both players: showing and hiding the
// recording windows' controls.
#include <vector>

namespace orbitone {

class Button;
class SceneObject;

void setShown(SceneObject* object, bool shown);
// Shows or hides the object the button sits on.
void setShown(Button* button, bool shown);
void setInteractable(Button* button, bool interactable);
void setInteractable(const std::vector<Button*>& buttons, bool interactable);

}  // namespace orbitone
