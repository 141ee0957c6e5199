#pragma once
// Notes in the developer log, every frame, that a second audio source is playing.
#include "platform/core/Component.h"

namespace orbitone {

class AudioSource;

class ControlledSource : public Component {
 public:
  const char* typeName() const override { return "ControlledSource"; }

  AudioSource* controlledSource = nullptr;

 protected:
  void onFrame() override;
};

}  // namespace orbitone
