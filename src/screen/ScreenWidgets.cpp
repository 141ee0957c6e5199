/*
 * Widgets are made by creating a named object through the runtime and adding the component to it;
 * addProgressBar builds on addSlider, while addHidden returns the object itself because it carries
 * no widget.
 */
#include "screen/ScreenWidgets.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace orbitone {

Label* addLabel(Runtime& rt, SceneObject* parent, const char* name, const char* text) {
  return rt.createObject(name, parent)->add<Label>(text);
}

Button* addButton(Runtime& rt, SceneObject* parent, const std::string& name,
                  const std::string& caption) {
  SceneObject* o = rt.createObject(name, parent);
  // The caption sits on a child object, so changing it later means reaching the "Text" child, not
  // the returned button.
  rt.createObject("Text", o)->add<Label>(caption);
  return o->add<Button>();
}

Button* addPlainButton(Runtime& rt, SceneObject* parent, const std::string& name) {
  return rt.createObject(name, parent)->add<Button>();
}

Slider* addSlider(Runtime& rt, SceneObject* parent, const char* name, float lo, float hi,
                  float value) {
  return rt.createObject(name, parent)->add<Slider>(lo, hi, value);
}

Slider* addProgressBar(Runtime& rt, SceneObject* parent, const char* name) {
  // The range is 0 to 1, so callers pass a fraction: 30 of 120 seconds is 0.25.
  Slider* bar = addSlider(rt, parent, name, 0.0f, 1.0f, 0.0f);
  bar->setInteractable(false);
  return bar;
}

SceneObject* addHidden(Runtime& rt, SceneObject* parent, const char* name) {
  SceneObject* o = rt.createObject(name, parent);
  o->setActive(false);
  return o;
}

}  // namespace orbitone
