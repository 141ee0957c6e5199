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

// The mix `listener` hears (the runtime's when no listener is set); null when no mixer could be
// opened. Its rate and speaker mode are a recording's sound format.
AudioEngine* listenedEngine(Runtime& runtime, AudioListener* listener);
// The sound format of recordings of `engine`, the usual one when there is no mixer (the
// recording then holds silence).
int recordingSampleRate(const AudioEngine* engine);
int recordingSpeakerMode(const AudioEngine* engine);

}  // namespace orbitone
