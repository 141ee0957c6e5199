#pragma once
// Where the sound is heard from: the mixer takes this object's position and orientation every
// frame. The most recently enabled listener is the one in use.
#include <memory>

#include "platform/core/Component.h"

namespace orbitone {

class AudioEngine;

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  // The mixer of the listener's runtime; nullptr when no mixer could be opened.
  AudioEngine* engine() const { return engine_.get(); }
  const char* typeName() const override { return "AudioListener"; }

 protected:
  void onLoad() override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<AudioEngine> engine_;
};

}  // namespace orbitone
