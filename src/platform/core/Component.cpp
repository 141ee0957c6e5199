/*
 * Turns the enabled flag and the object's state into enable and disable hooks, and hands routines
 * and delayed calls to the runtime. Delayed calls sit in a runtime list tagged with their owner,
 * which is how cancelling finds them.
 */
#include "platform/core/Component.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

Component::~Component() = default;

Runtime& Component::runtime() const {
  return object_->runtime();
}

bool Component::isLive() const {
  return enabled_ && !removed_ && object_ && object_->activeInTree();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (removed_) return;
  bool active = isLive();
  if (active && !enabledNotified_) {
    // Set before the hook runs, so an onEnable that disables its own component still gets the
    // matching onDisable.
    enabledNotified_ = true;
    runtime().componentWentLive(this);
    onEnable();
  } else if (!active && enabledNotified_) {
    enabledNotified_ = false;
    onDisable();
  }
}

void Component::startRoutine(Routine routine) {
  runtime().startRoutine(this, std::move(routine));
}

void Component::stopAllRoutines() {
  runtime().destroyRoutinesOf(this);
}

void Component::callLater(const std::string& name, double delaySeconds, std::function<void()> fn) {
  Runtime& rt = runtime();
  // Due on the scaled clock: at time 10 a delay of 2 gives 12, and a time scale of 0 holds it
  // back.
  rt.calls_.push_back(
      {this, name, rt.clock().time() + delaySeconds, std::move(fn), rt.nextCallId_++});
}

void Component::cancelCalls(const std::string& name) {
  // Entries are only marked, so the list keeps its shape; hasPendingCall skips marked ones.
  for (auto& call : runtime().calls_)
    if (call.owner == this && call.name == name) call.cancelled = true;
}

void Component::cancelAllCalls() {
  for (auto& call : runtime().calls_)
    if (call.owner == this) call.cancelled = true;
}

bool Component::hasPendingCall(const std::string& name) const {
  for (const auto& call : runtime().calls_)
    if (call.owner == this && call.name == name && !call.cancelled) return true;
  return false;
}

}  // namespace orbitone
