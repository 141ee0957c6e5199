#pragma once
// Where the sound is heard from: the mixer takes this object's position and orientation every
// frame. The most recently enabled listener is the one in use.
#include <memory>

#include "platform/core/Component.h"

namespace orbitone {

class AudioEngine;

class AudioListener : public Component {
 public:
  AudioListener();
  ~AudioListener() override;
  AudioEngine& engine() const { return *engine_; }
  const char* typeName() const override { return "AudioListener"; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<AudioEngine> engine_;
};

}  // namespace orbitone
