/*
 * Turns components and scene objects into JSON snapshots. objectTree builds on objectState, which
 * in turn calls componentState for each component, so a change to the lower two shows up in
 * whole-tree answers as well.
 */
#include "platform/control/ControlValue.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace orbitone {

Json componentState(const Component* component) {
  if (!component) return nullptr;
  Json state;
  // The first matching cast decides the specific fields; a class derived from one of these widgets
  // reads as that widget. "type" and "active" are added after the chain, whichever branch ran.
  if (auto* label = dynamic_cast<const Label*>(component)) {
    state["text"] = label->text();
  } else if (auto* slider = dynamic_cast<const Slider*>(component)) {
    state["value"] = slider->value();
    state["min"] = slider->minValue();
    state["max"] = slider->maxValue();
    state["interactable"] = slider->interactable();
  } else if (auto* button = dynamic_cast<const Button*>(component)) {
    state["interactable"] = button->interactable();
  } else if (auto* image = dynamic_cast<const Image*>(component)) {
    state["sprite"] = image->sprite().name;
    state["color"] = controlValue(image->color());
  } else {
    state["enabled"] = component->enabled();
  }
  state["type"] = component->typeName();
  state["active"] = component->isLive();
  return state;
}

Json objectState(const SceneObject* object) {
  if (!object) return nullptr;
  Json state;
  state["name"] = object->name();
  state["path"] = object->path();
  state["active"] = object->activeInTree();
  state["ownActive"] = object->ownActive();
  Json components = Json::array();
  for (const auto& c : object->components()) components.push_back(componentState(c.get()));
  state["components"] = std::move(components);
  return state;
}

Json objectTree(const SceneObject& object) {
  Json tree = objectState(&object);
  Json children = Json::array();
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const SceneObject* child = object.child(i);
    // A destroyed child is left out together with everything beneath it. The object passed in by
    // the caller is not tested.
    if (!child->isDestroyed()) children.push_back(objectTree(*child));
  }
  tree["children"] = std::move(children);
  return tree;
}

}  // namespace orbitone
