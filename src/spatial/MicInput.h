#pragma once
// Plays the microphone back live through the audio source on the same object, starting the
// first time its object is active. It waits for the first captured samples without holding up
// the frame loop; with no microphone (or no permission) it keeps waiting and the label keeps
// its text.
#include "platform/audio/Microphone.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace orbitone {

class Label;

class MicInput : public Component {
 public:
  static constexpr int kLoopSeconds = 100;
  static constexpr int kFrequency = 44100;

  const char* typeName() const override { return "MicInput"; }

  Label* text = nullptr;

  // The microphone it plays back (tests give it a device of their own).
  Microphone& microphone() { return microphone_; }

 protected:
  void onSetUp() override;
  // What the device captured goes into the clip before the frame's sound is mixed.
  void onFrame() override { microphone_.pump(); }

 private:
  Routine HearMicrophone();

  Microphone microphone_;
};

}  // namespace orbitone
