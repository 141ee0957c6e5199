#pragma once
// Small builders for the screen's widgets: each makes a named object under `parent` carrying
// one widget of the widget model.
namespace orbitone {

class Button;
class Label;
class Runtime;
class SceneObject;
class Slider;

Label* addLabel(Runtime& rt, SceneObject* parent, const char* name, const char* text = "");
// A button with a "Text" label child showing `caption`.
Button* addButton(Runtime& rt, SceneObject* parent, const char* name, const char* caption);
Slider* addSlider(Runtime& rt, SceneObject* parent, const char* name, float lo, float hi,
                  float value);
// An empty object that starts hidden.
SceneObject* addHidden(Runtime& rt, SceneObject* parent, const char* name);

}  // namespace orbitone
