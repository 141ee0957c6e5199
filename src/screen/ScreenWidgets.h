#pragma once
// Small builders for the screen's widgets: each makes a named object under `parent` carrying
// one widget of the widget model, and returns the widget, which is what bindings hold.
#include <string>

namespace orbitone {

class Button;
class Label;
class Runtime;
class SceneObject;
class Slider;

Label* addLabel(Runtime& rt, SceneObject* parent, const char* name, const char* text = "");
// A button with a "Text" label child showing `caption`.
Button* addButton(Runtime& rt, SceneObject* parent, const std::string& name,
                  const std::string& caption);
// A button without a caption (a picture or an icon stands for it).
Button* addPlainButton(Runtime& rt, SceneObject* parent, const std::string& name);
Slider* addSlider(Runtime& rt, SceneObject* parent, const char* name, float lo, float hi,
                  float value);
// A slider that only shows progress: the user cannot move it.
Slider* addProgressBar(Runtime& rt, SceneObject* parent, const char* name);
// An empty object that starts hidden.
SceneObject* addHidden(Runtime& rt, SceneObject* parent, const char* name);

}  // namespace orbitone
