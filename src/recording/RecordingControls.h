#pragma once
// Small steps shared by the recording operations of both players: showing and hiding the
// recording windows' controls, and the camera a recording films.
#include <vector>

namespace orbitone {

class AudioEngine;
class AudioListener;
class Button;
class Camera;
class Runtime;
class SceneObject;

void setShown(SceneObject* object, bool shown);
// Shows or hides the object the button sits on.
void setShown(Button* button, bool shown);
void setInteractable(Button* button, bool interactable);
void setInteractable(const std::vector<Button*>& buttons, bool interactable);

// The camera that fills the screen now: of the enabled cameras on active objects, the one drawn
// first (lowest depth, then the one created first). Null when none is on.
Camera* currentMainCamera(Runtime& runtime);

// The mix `listener` hears (the current engine's when none is set): its rate and speaker mode
// are a recording's sound format.
AudioEngine& listenedEngine(AudioListener* listener);

}  // namespace orbitone
