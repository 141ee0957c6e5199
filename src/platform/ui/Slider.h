/*
 * Holds a clamped number and tells registered handlers when it moves, is pressed or is released.
 * setValue notifies, while setValueWithoutNotify and the two limit setters change the number
 * silently. slideTo runs a whole gesture through press, setValue and release, so change handlers
 * called from it see held() as true.
 */
#pragma once
// A slider of the widget model: value within [min, max], and press/release/change events.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace orbitone {

class Slider : public Component {
 public:
  Slider() = default;
  // Needs minValue <= maxValue, since std::clamp is undefined for a crossed range.
  Slider(float minValue, float maxValue, float value)
      : min_(minValue), max_(maxValue), value_(std::clamp(value, minValue, maxValue)) {}

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool held() const { return held_; }

  // Programmatic set: clamps and notifies change listeners when the value moves.
  void setValue(float v) {
    // Limits set one after the other can cross for a moment; the value then becomes min_ rather
    // than reaching std::clamp with crossed bounds.
    float clamped = max_ >= min_ ? std::clamp(v, min_, max_) : min_;
    if (clamped == value_) return;
    value_ = clamped;
    // Iterating over a copy lets a handler add another without invalidating the loop; the new one
    // is first called on the next change.
    auto copy = onChanged_;
    for (auto& h : copy) h(value_);
  }
  void setValueWithoutNotify(float v) { value_ = max_ >= min_ ? std::clamp(v, min_, max_) : min_; }
  // Pulls the value inside the new limit without calling change handlers: 90 in 0..100 becomes 60
  // after setMaxValue(60), and a later setValue(60) is no change either.
  void setMaxValue(float m) {
    max_ = m;
    setValueWithoutNotify(value_);
  }
  void setMinValue(float m) {
    min_ = m;
    setValueWithoutNotify(value_);
  }

  void addChangeHandler(std::function<void(float)> h) { onChanged_.push_back(std::move(h)); }
  void addPressHandler(std::function<void()> h) { onPress_.push_back(std::move(h)); }
  void addReleaseHandler(std::function<void()> h) { onRelease_.push_back(std::move(h)); }

  // What the user does: press, drag to a value, release.
  void press() {
    held_ = true;
    auto copy = onPress_;
    for (auto& h : copy) h();
  }
  void release() {
    held_ = false;
    auto copy = onRelease_;
    for (auto& h : copy) h();
  }
  void slideTo(float v) {
    press();
    setValue(v);
    release();
  }

  // The copy takes range, value and interactable state, but starts unheld and without handlers, so
  // whoever needs its events must register again.
  std::unique_ptr<Component> cloneForCopy() const override {
    auto s = std::make_unique<Slider>(min_, max_, value_);
    s->interactable_ = interactable_;
    return s;
  }
  const char* typeName() const override { return "Slider"; }

 private:
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool interactable_ = true;
  bool held_ = false;
  std::vector<std::function<void(float)>> onChanged_;
  std::vector<std::function<void()>> onPress_;
  std::vector<std::function<void()>> onRelease_;
};

}  // namespace orbitone
