#pragma once
// Components: behaviour attached to a SceneObject. The runtime calls, in this order:
//   onLoad()      at creation (before add returns)
//   onEnable()    when it becomes active and enabled
//   onSetUp()     once, before its first frame
//   onFrame()     every frame while its object is active in the hierarchy and it is enabled
//   onLateFrame() after every component's onFrame
//   onDisable()   when it stops being active/enabled
//   onRemove()    when its object is destroyed (end of frame)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace orbitone {

class SceneObject;
class Runtime;

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  Runtime& runtime() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isLive() const;

  // Starts a routine owned by this component; its first steps run before this returns.
  void startRoutine(Routine routine);
  void stopAllRoutines();

  // Calls `fn` after `delaySeconds` of scaled time, remembered under `name` so it can be
  // cancelled. Several calls under one name may be pending.
  void callLater(const std::string& name, double delaySeconds, std::function<void()> fn);
  void cancelCalls(const std::string& name);
  void cancelAllCalls();
  bool hasPendingCall(const std::string& name) const;

  // Used by SceneObject::clone: a copy of this component for another object, or nullptr if
  // this kind of component is not copied with its object.
  virtual std::unique_ptr<Component> cloneForCopy() const { return nullptr; }

  // A short type name used by the control interface and the debug tree.
  virtual const char* typeName() const { return "Component"; }

 protected:
  Component() = default;

  virtual void onLoad() {}
  virtual void onSetUp() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onRemove() {}

 private:
  friend class SceneObject;
  friend class Runtime;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool setUpDone_ = false;
  bool enabledNotified_ = false;  // onEnable called and onDisable not since
  bool removed_ = false;
  std::uint64_t creationOrder_ = 0;
};

}  // namespace orbitone
