#pragma once
// Gives a runtime its tweens for as long as the screen lives: a component that owns a Tweens,
// so the tweens end with the screen's objects while the runtime is still whole.
#include <memory>

#include "platform/core/Component.h"
#include "platform/tween/Tweens.h"

namespace orbitone {

class TweenDriver : public Component {
 public:
  // The runtime's tweens, made on an object "/Tweens" the first time they are asked for.
  static Tweens& ensure(Runtime& runtime);

  Tweens* tweens() const { return tweens_.get(); }
  const char* typeName() const override { return "TweenDriver"; }

 protected:
  void onLoad() override { tweens_ = std::make_unique<Tweens>(runtime()); }
  void onRemove() override { tweens_.reset(); }

 private:
  std::unique_ptr<Tweens> tweens_;
};

}  // namespace orbitone
