#pragma once
// Plays the microphone back live through the audio source on the same object, starting the
// first time its object is active. It waits for the first captured samples without holding up
// the frame loop; with no microphone (or no permission) it keeps waiting and the label keeps
// its text.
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

 protected:
  void onSetUp() override;

 private:
  Routine HearMicrophone();
};

}  // namespace orbitone
