#pragma once
// What a recording records: the camera that fills the screen and the mix a listener hears.
namespace orbitone {

class AudioEngine;
class AudioListener;
class Camera;
class Runtime;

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
