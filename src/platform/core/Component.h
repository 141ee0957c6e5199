#pragma once
// Components: behaviour attached to a SceneObject. The runtime calls, in this order:
//   onLoad()      at creation (before add returns)
//   onEnable()    when it becomes active and enabled
//   onSetUp()     once, before its first frame
//   onFrame()     every frame while its object is active in the hierarchy and it is enabled
//   onLateFrame() after every component's onFrame
//   onDisable()   when it stops being active/enabled
//   onRemove()    when its object is destroyed (end of frame)
#include <cstddef>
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
  // Cameras and drawables say so at construction: the renderers only walk the parts of the
  // screen that hold one.
  void countAsDrawn() { drawn_ = true; }

  virtual void onLoad() {}
  virtual void onSetUp() {}
  // The runtime stops calling a frame pass a component leaves as it is: these bodies note that
  // they ran, so a long list of plain widgets costs a frame nothing. An override must not call
  // them.
  virtual void onFrame() { idleFrame_ = true; }
  virtual void onLateFrame() { idleLateFrame_ = true; }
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
  bool drawn_ = false;
  bool idleFrame_ = false;
  bool idleLateFrame_ = false;
  std::uint64_t creationOrder_ = 0;
  // Place in the runtime's list of components it runs each frame, or one of the marks below.
  std::size_t tickIndex_ = kNotTicking;
  static constexpr std::size_t kNotTicking = static_cast<std::size_t>(-1);
  static constexpr std::size_t kRejoining = static_cast<std::size_t>(-2);
};

}  // namespace orbitone
