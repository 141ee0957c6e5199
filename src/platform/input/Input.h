#pragma once
// Pointer, keys, touches and the named movement axes, as the frame sees them.
//
// One Input belongs to one Runtime: create it after the runtime and destroy it before. Events
// are queued (from the window's event loop, from tests, from the control interface) and take
// effect at the start of the next frame, so every component of a frame reads the same state.
// A press and its release queued before the same frame are spread over two frames, so a tap is
// never lost: the key reads held (and "down") for one frame, then "up".
//
// Axes: "Mouse X" and "Mouse Y" are the pointer's movement this frame (0.1 per pixel, Y up);
// "Horizontal" is D/Right minus A/Left and "Vertical" W/Up minus S/Down, each -1..1. A value
// set with setAxis is held until set again and is added to what the devices give.
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Key.h"

namespace orbitone {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // window pixels, y down
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class InputAxis { MouseX, MouseY, Horizontal, Vertical, Count };

class Input {
 public:
  static constexpr float kPointerAxisPerPixel = 0.1f;

  explicit Input(Runtime& runtime);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The input attached to `runtime`, or nullptr.
  static Input* find(const Runtime& runtime);
  // The input attached to `runtime`, or one that never changes (all zero, nothing held).
  static const Input& of(const Runtime& runtime);

  // --- reading
  static std::optional<InputAxis> axisFromName(std::string_view name);
  float axis(InputAxis axis) const;
  float axis(std::string_view name) const;  // unknown names read 0
  bool key(Key key) const { return held_[index(key)]; }
  bool keyDown(Key key) const { return down_[index(key)]; }
  bool keyUp(Key key) const { return up_[index(key)]; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  glm::vec2 pointerPosition() const { return pointer_; }
  glm::vec2 pointerDelta() const { return pointerDelta_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }

  // --- feeding (queued until the next frame)
  void pressKey(Key key);
  void releaseKey(Key key);
  void tapKey(Key key);
  void movePointer(glm::vec2 position, glm::vec2 delta);
  void pressPointer();
  void releasePointer();
  void beginTouch(int fingerId, glm::vec2 position);
  void moveTouch(int fingerId, glm::vec2 position);
  void endTouch(int fingerId, glm::vec2 position, bool canceled = false);
  void setAxis(InputAxis axis, float value);
  // Lets go of every held key, touch and set axis value (a window losing focus).
  void releaseAll();

  std::size_t pendingEventCount() const { return pending_.size(); }

 private:
  enum class EventType {
    KeyDown,
    KeyUp,
    PointerMove,
    PointerDown,
    PointerUp,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel
  };
  struct Event {
    EventType type;
    Key key = Key::Escape;
    int finger = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
  };

  Input() = default;  // the idle instance
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  void beginFrame();
  // Applies one event; false when it must wait for the next frame.
  bool apply(const Event& event);
  Touch* findTouch(int fingerId);

  Runtime* runtime_ = nullptr;
  FrameHook hook_;
  std::vector<Event> pending_;
  std::vector<Event> later_;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::vector<Touch> touches_;
  glm::vec2 pointer_{0.0f};
  glm::vec2 pointerDelta_{0.0f};
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  std::array<float, static_cast<std::size_t>(InputAxis::Count)> setAxes_{};
};

}  // namespace orbitone
