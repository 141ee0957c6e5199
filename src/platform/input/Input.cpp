/*
 * Turns queued device events into a state that stays steady for a whole frame. The feeding methods
 * append to pending_, and a hook in the runtime's Input phase calls beginFrame(), which clears the
 * one-frame flags and deltas and then applies events in order. apply() refuses an event that would
 * hide an earlier change of the same key, button or touch, and that event and all behind it wait
 * for the next frame. Values given to setAxis() skip the queue and are added when an axis is read.
 * A list of runtime and input pairs serves the static lookups.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <utility>

namespace orbitone {

namespace {

// Main thread only, like the runtimes themselves.
std::vector<std::pair<const Runtime*, Input*>>& attached() {
  static std::vector<std::pair<const Runtime*, Input*>> list;
  return list;
}

constexpr std::array<std::string_view, static_cast<std::size_t>(InputAxis::Count)> kAxisNames = {
    "Mouse X", "Mouse Y", "Horizontal", "Vertical"};

}  // namespace

Input::Input(Runtime& runtime) : runtime_(&runtime) {
  // The hook captures this, which is why the class cannot be copied and the destructor resets the
  // hook.
  hook_ = runtime.addHook(FramePhase::Input, [this] { beginFrame(); });
  attached().emplace_back(&runtime, this);
}

Input::~Input() {
  // The idle instance has no runtime and was never put in the list, so it has nothing to undo.
  if (!runtime_) return;
  hook_.reset();
  auto& list = attached();
  list.erase(
      std::remove_if(list.begin(), list.end(), [this](const auto& p) { return p.second == this; }),
      list.end());
}

Input* Input::find(const Runtime& runtime) {
  for (const auto& [rt, input] : attached())
    if (rt == &runtime) return input;
  return nullptr;
}

const Input& Input::of(const Runtime& runtime) {
  // Shared by all runtimes without an input. It has no hook and is const, so it keeps reading as
  // nothing held.
  static const Input idle;
  const Input* input = find(runtime);
  return input ? *input : idle;
}

std::optional<InputAxis> Input::axisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<InputAxis>(i);
  return std::nullopt;
}

float Input::axis(std::string_view name) const {
  auto a = axisFromName(name);
  return a ? axis(*a) : 0.0f;
}

float Input::axis(InputAxis which) const {
  float set = setAxes_[static_cast<std::size_t>(which)];
  auto held = [this](Key a, Key b) { return key(a) || key(b) ? 1.0f : 0.0f; };
  switch (which) {
    case InputAxis::MouseX:
      return pointerDelta_.x * kPointerAxisPerPixel + set;
    case InputAxis::MouseY:
      // Window pixels grow downwards, so the sign is turned: 12 pixels down reads as -1.2, plus
      // any set value.
      return -pointerDelta_.y * kPointerAxisPerPixel + set;
    case InputAxis::Horizontal:
      // Opposite keys cancel to 0. D held with a set value of 0.5 makes 1.5, which is clamped to
      // 1.
      return std::clamp(held(Key::D, Key::Right) - held(Key::A, Key::Left) + set, -1.0f, 1.0f);
    case InputAxis::Vertical:
      return std::clamp(held(Key::W, Key::Up) - held(Key::S, Key::Down) + set, -1.0f, 1.0f);
    case InputAxis::Count:
      break;
  }
  return 0.0f;
}

void Input::pressKey(Key key) {
  pending_.push_back({EventType::KeyDown, key});
}
void Input::releaseKey(Key key) {
  pending_.push_back({EventType::KeyUp, key});
}
void Input::tapKey(Key key) {
  pressKey(key);
  releaseKey(key);
}
void Input::movePointer(glm::vec2 position, glm::vec2 delta) {
  // Key::Escape only fills the key field here and in the touch events; apply() does not read it
  // for these types.
  pending_.push_back({EventType::PointerMove, Key::Escape, 0, position, delta});
}
void Input::pressPointer() {
  pending_.push_back({EventType::PointerDown});
}
void Input::releasePointer() {
  pending_.push_back({EventType::PointerUp});
}
void Input::beginTouch(int fingerId, glm::vec2 position) {
  pending_.push_back({EventType::TouchBegin, Key::Escape, fingerId, position});
}
void Input::moveTouch(int fingerId, glm::vec2 position) {
  pending_.push_back({EventType::TouchMove, Key::Escape, fingerId, position});
}
void Input::endTouch(int fingerId, glm::vec2 position, bool canceled) {
  pending_.push_back(
      {canceled ? EventType::TouchCancel : EventType::TouchEnd, Key::Escape, fingerId, position});
}

void Input::setAxis(InputAxis which, float value) {
  if (which == InputAxis::Count) return;
  // The mouse axes are not limited, since they carry movement and not a position between -1 and 1.
  if (which == InputAxis::Horizontal || which == InputAxis::Vertical)
    value = std::clamp(value, -1.0f, 1.0f);
  setAxes_[static_cast<std::size_t>(which)] = value;
}

void Input::releaseAll() {
  // Events not yet applied are dropped first, so a press still in the queue never takes effect.
  pending_.clear();
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (held_[i]) pending_.push_back({EventType::KeyUp, static_cast<Key>(i)});
  // Releases are queued like any others, so readers see keyUp() and Canceled for one frame; the
  // set axes go to zero at once.
  for (const Touch& t : touches_)
    pending_.push_back({EventType::TouchCancel, Key::Escape, t.fingerId, t.position});
  if (pointerHeld_) pending_.push_back({EventType::PointerUp});
  setAxes_.fill(0.0f);
}

Touch* Input::findTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::beginFrame() {
  down_.fill(false);
  up_.fill(false);
  pointerDelta_ = glm::vec2(0.0f);
  pointerDown_ = pointerUp_ = false;
  // Touches that ended in the last frame were kept readable for it and leave the list only now.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended ||
                                         t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }

  // Events apply in order; the first one that must wait keeps itself and all after it queued.
  std::size_t applied = 0;
  while (applied < pending_.size() && apply(pending_[applied])) ++applied;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(applied));
}

bool Input::apply(const Event& e) {
  switch (e.type) {
    case EventType::KeyDown:
      if (up_[index(e.key)]) return false;  // released this frame: press again next frame
      // A repeated press of a held key does not set down_ again, so keyDown() is true only in the
      // first frame of a hold.
      if (!held_[index(e.key)]) down_[index(e.key)] = true;
      held_[index(e.key)] = true;
      return true;
    case EventType::KeyUp:
      if (down_[index(e.key)]) return false;  // pressed this frame: let it be seen held once
      // Releasing a key that is not held gives no keyUp().
      if (held_[index(e.key)]) up_[index(e.key)] = true;
      held_[index(e.key)] = false;
      return true;
    case EventType::PointerMove:
      pointer_ = e.position;
      // Deltas add up, so several moves in one frame count in full while the position is the last
      // one.
      pointerDelta_ += e.delta;
      return true;
    case EventType::PointerDown:
      if (pointerUp_) return false;
      if (!pointerHeld_) pointerDown_ = true;
      pointerHeld_ = true;
      return true;
    case EventType::PointerUp:
      if (pointerDown_) return false;
      if (pointerHeld_) pointerUp_ = true;
      pointerHeld_ = false;
      return true;
    case EventType::TouchBegin:
      if (Touch* t = findTouch(e.finger)) {
        // The finger's earlier touch ended in this frame, so the new one waits until that entry
        // has been removed; a finger id therefore appears once at most.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        return true;  // already down: a repeated begin means nothing
      }
      touches_.push_back({e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began});
      return true;
    case EventType::TouchMove:
      if (Touch* t = findTouch(e.finger)) {
        // Moves from x 10 to 14 and then 20 in one frame give 4 + 6 = 10.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began in this frame stays Began, or its start would be missed.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      return true;
    case EventType::TouchEnd:
    case EventType::TouchCancel:
      if (Touch* t = findTouch(e.finger)) {
        if (t->phase == TouchPhase::Began) return false;  // seen as begun for one frame first
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.type == EventType::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      return true;
  }
  return true;
}

}  // namespace orbitone
