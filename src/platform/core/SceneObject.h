#pragma once
// A node of the screen: name, active flag, transform, ordered children and components.
// Objects are owned by their parent (the runtime owns the root). Destruction is deferred to the
// end of the frame so that code running this frame never sees a dangling object.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"

namespace orbitone {

class Runtime;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Runtime& runtime() const { return *runtime_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // "/Canvas/List/Entry" from the root (the root itself is "/").
  std::string path() const;

  bool ownActive() const { return ownActive_; }
  // Kept up to date as flags and parents change: asked for every component every frame.
  bool activeInTree() const { return activeInTree_; }
  void setActive(bool active);

  // --- hierarchy
  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t index) const { return children_.at(index).get(); }
  std::vector<SceneObject*> children() const;
  SceneObject* findChild(std::string_view name) const;  // direct child by name
  // "a/b/c" relative to this object. Looking up allocates nothing: the window finds its
  // widgets this way every frame.
  SceneObject* findPath(std::string_view relativePath) const;
  // Moves this object under `newParent` (last child). keepWorld keeps its world transform.
  void setParent(SceneObject* newParent, bool keepWorld = false);
  int childIndex() const;
  void setChildIndex(int index);
  bool isDestroyed() const { return destroyPending_; }
  // Whether a camera, ribbon or mesh is on this object or below it.
  bool holdsDrawn() const { return drawnInTree_ > 0; }

  // --- local transform
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 p) { localPosition_ = p; }
  void setLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
  void setLocalEulerDegrees(glm::vec3 euler);
  void setLocalScale(glm::vec3 s) { localScale_ = s; }

  // --- world transform
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(glm::vec3 worldPosition);
  void setRotation(glm::quat worldRotation);
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 localToWorldPoint(glm::vec3 local) const;
  glm::vec3 worldToLocalPoint(glm::vec3 world) const;
  // Turns the object about a world point and axis by `degrees` (position and rotation).
  void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  // Rotates about the object's own origin; `worldSpace` chooses the axis frame.
  void rotate(glm::vec3 axis, float degrees, bool worldSpace = false);
  // Points the forward axis (+Z) at a world point, keeping `worldUp` up.
  void lookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

  // --- components
  template <typename T, typename... Args>
  T* add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
  }
  template <typename T>
  T* component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
    return nullptr;
  }
  // This object first, then its children depth-first.
  template <typename T>
  T* componentInTree(bool includeInactive = true) const {
    if (!includeInactive && !activeInTree()) return nullptr;
    if (auto* t = component<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->componentInTree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> componentsInTree() const {
    std::vector<T*> out;
    collect<T>(out);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  SceneObject(Runtime& runtime, std::string name);

  template <typename T>
  void collect(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->collect<T>(out);
  }
  void attach(std::unique_ptr<Component> component);
  void activeChanged(bool wasActive);
  void refreshActiveInTree();
  // Sets the flag without telling components (while a copy is put together).
  void setOwnActiveQuietly(bool active);
  void addDrawn(int count);
  void markDestroyed();

  Runtime* runtime_;
  std::string name_;
  bool ownActive_ = true;
  bool activeInTree_ = true;
  bool destroyPending_ = false;
  int drawnInTree_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace orbitone
