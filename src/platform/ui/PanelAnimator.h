#pragma once
// Plays named animation states on a panel. A state is a pose, how far the panel is slid out
// (`reveal`: 0 tucked away, 1 fully out) and its opacity, reached over the state's duration
// with its ease. Poses are fractions, not pixels, so a panel caught mid-slide by a window
// resize re-flows like any other. The panel's object stays as it is: which panel belongs to
// the current tab is the object's active flag, and whether it is slid out is this pose.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace orbitone {

struct PanelState {
  std::string name;
  float reveal = 1.0f;
  float alpha = 1.0f;
  float seconds = 0.18f;
  Ease ease = Ease::OutCubic;
};

class PanelAnimator : public Component {
 public:
  void addState(PanelState state);
  // Starts the named state from the current pose; false (and nothing changes) for an unknown
  // name.
  bool play(const std::string& name);
  // Jumps to the named state's pose without animating.
  bool jumpTo(const std::string& name);

  const std::string& currentState() const { return current_; }
  bool hasState(const std::string& name) const { return state(name) != nullptr; }
  float reveal() const { return reveal_; }
  float alpha() const { return alpha_; }
  // Slid out at all (or on its way).
  bool showing() const { return target_ > 0.0f; }
  bool animating() const;

  const char* typeName() const override { return "PanelAnimator"; }

 private:
  const PanelState* state(const std::string& name) const;

  std::vector<PanelState> states_;
  std::string current_;
  float reveal_ = 0.0f;
  float alpha_ = 1.0f;
  float target_ = 0.0f;
};

}  // namespace orbitone
