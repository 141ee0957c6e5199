/*
 * Keeps a tree of scene nodes consistent: who owns whom, which nodes are effectively active, how
 * many drawn components each subtree holds and where each node sits in the world. Effective
 * activity and drawn counts are cached per node, so a change of flag, parent or component has to
 * update them through the tree. World transforms are not cached; they are worked out through the
 * parents on each request. A change of activity takes two passes: refreshActiveInTree settles the
 * flags, then activeChanged calls the components.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Runtime.h"

namespace orbitone {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
  if (!parent_) return "/";
  std::string parentPath = parent_->path();
  return parentPath == "/" ? "/" + name_ : parentPath + "/" + name_;
}

void SceneObject::refreshActiveInTree() {
  const bool now = ownActive_ && (!parent_ || parent_->activeInTree_);
  if (now == activeInTree_) return;  // the children follow this object alone
  activeInTree_ = now;
  for (auto& child : children_) child->refreshActiveInTree();
}

// Leaves enabledNotified_ alone in the whole subtree, so no onEnable or onDisable comes from this
// call.
void SceneObject::setOwnActiveQuietly(bool active) {
  ownActive_ = active;
  refreshActiveInTree();
}

void SceneObject::addDrawn(int count) {
  // Climbs from this object to the root, so each ancestor's count covers its whole subtree; a
  // negative count takes a subtree out.
  for (SceneObject* o = this; o; o = o->parent_) o->drawnInTree_ += count;
}

void SceneObject::setActive(bool active) {
  if (ownActive_ == active) return;
  // Read before the refresh, which overwrites the cached value.
  bool wasActive = activeInTree();
  ownActive_ = active;
  refreshActiveInTree();  // all of it first: an onEnable may look anywhere below
  activeChanged(wasActive);
}

// Notifies every component below this object whose effective state changed.
void SceneObject::activeChanged(bool wasActive) {
  bool isActive = activeInTree();
  if (wasActive == isActive) return;
  for (auto& c : components_) {
    if (c->removed_) continue;
    bool on = c->isLive();
    if (on && !c->enabledNotified_) {
      // Set before the callbacks, so a setActive made inside onEnable finds this component already
      // marked as told.
      c->enabledNotified_ = true;
      runtime_->componentWentLive(c.get());
      c->onEnable();
    } else if (!on && c->enabledNotified_) {
      c->enabledNotified_ = false;
      c->onDisable();
    }
  }
  // Indexed rather than iterated, because a callback that appends a child may reallocate the
  // vector.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    SceneObject* child = children_[i].get();
    // A child with its own flag on shared this object's effective state before the change, so
    // wasActive holds for it too. One with its flag off was inactive and stays so.
    if (child->ownActive_) child->activeChanged(wasActive);
  }
}

std::vector<SceneObject*> SceneObject::children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();  // still there until the end of the frame
  return nullptr;
}

SceneObject* SceneObject::findPath(std::string_view relativePath) const {
  const SceneObject* current = this;
  std::size_t start = 0;
  while (current && start <= relativePath.size()) {
    std::size_t slash = relativePath.find('/', start);
    std::string_view part = relativePath.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Empty parts are skipped: "/a//b/" finds the same object as "a/b", and an empty path gives
    // this object.
    if (!part.empty()) current = current->findChild(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(current);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (!newParent) newParent = &runtime_->root();
  if (newParent == parent_ || newParent == this) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // refusing a cycle
  // Both values are computed through parent_, so they must be read before it changes.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  bool wasActive = activeInTree();
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& p) { return p.get() == this; });
  // Ownership is lifted out first; erasing the filled pointer would destroy this object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  // The old chain loses this subtree's count and the new chain gains it below; ancestors common to
  // both end up unchanged.
  parent_->addDrawn(-drawnInTree_);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  newParent->addDrawn(drawnInTree_);
  refreshActiveInTree();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  // Comes last, so callbacks see the new parent, flags and transform.
  activeChanged(wasActive);
}

int SceneObject::childIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::setChildIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int current = childIndex();
  int last = static_cast<int>(siblings.size()) - 1;
  index = std::clamp(index, 0, last);
  if (current == index) return;
  std::unique_ptr<SceneObject> self = std::move(siblings[static_cast<std::size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  // The index is the final position, counted after removal: in A B C D, moving A to 2 leaves B C
  // D, then gives B C A D.
  siblings.insert(siblings.begin() + index, std::move(self));
}

void SceneObject::setLocalEulerDegrees(glm::vec3 euler) {
  // Applied as Z, then X, then Y, the usual order for a camera-style yaw/pitch/roll.
  glm::vec3 r = glm::radians(euler);
  // Quaternion products act from right to left. Euler (0, 90, 0) turns the forward axis +Z to +X.
  localRotation_ = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                   glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                   glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::mat4 SceneObject::localToWorld() const {
  // Scale acts first, then rotation, then translation: with scale 2 and position (1, 0, 0), the
  // local point (1, 0, 0) lands at (3, 0, 0) in the parent's space.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 SceneObject::position() const {
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f))
                 : localPosition_;
}

glm::quat SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneObject::setPosition(glm::vec3 worldPosition) {
  localPosition_ =
      parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(worldPosition, 1.0f)) : worldPosition;
}

void SceneObject::setRotation(glm::quat worldRotation) {
  // Solves parent * local = world for local; normalising keeps rounding errors from building up.
  localRotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

glm::vec3 SceneObject::localToWorldPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::worldToLocalPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void SceneObject::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  if (glm::length(axis) == 0.0f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The offset from the point is turned, then added back: about the origin and +Y by 90 degrees,
  // (0, 0, 1) moves to (1, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void SceneObject::rotate(glm::vec3 axis, float degrees, bool worldSpace) {
  // A zero axis has no direction, and normalising it would divide by zero.
  if (glm::length(axis) == 0.0f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

void SceneObject::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // A direction almost parallel to up leaves the sideways axis undefined, so looking straight up
  // or down with the default up switches to +Z.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  setRotation(glm::quatLookAtLH(dir, up));
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  runtime_->registerComponent(raw);
  // Counted before onLoad, so holdsDrawn() is already right inside that callback.
  if (raw->drawn_) addDrawn(1);
  raw->onLoad();
  // Checked after onLoad, which also runs on an inactive object. If onLoad itself led to onEnable,
  // the flag prevents a second call.
  if (raw->isLive() && !raw->enabledNotified_) {
    raw->enabledNotified_ = true;
    raw->onEnable();
  }
}

void SceneObject::markDestroyed() {
  // Only marks the subtree; nothing is freed here, so pointers held during this frame stay valid.
  destroyPending_ = true;
  for (auto& c : children_) c->markDestroyed();
}

}  // namespace orbitone
