#pragma once
// Value tweening on the frame clock: move, fade, rotate, scale and shake anything with a getter
// and a setter, with delays, easing curves, loops, completion calls, sequences, and killing by
// target. One Tweens belongs to one Runtime (create it after the runtime, destroy it before);
// it advances every running tween in the runtime's Late phase by the frame's time step, so a
// stepped clock makes every tween land on the same values in every run.
//
// A tween reads its start value when it starts (after its delay), so a tween queued behind
// another in a sequence starts from where the first one left the value. A new tween on a
// value that is already tweening does not wait for or stop the running one; kill the target
// first for that.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/Ease.h"

namespace orbitone {

class SceneObject;

using TweenValue = glm::vec4;
using TweenRead = std::function<TweenValue()>;
using TweenWrite = std::function<void(const TweenValue&)>;

class Tweens {
 public:
  class Handle;
  class Sequence;

  explicit Tweens(Runtime& runtime);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The tweens attached to `runtime`, or nullptr.
  static Tweens* find(const Runtime& runtime);

  // --- any value of up to four components
  // From the value `read` gives at the start to `to` over `seconds`.
  Handle to(const void* target, TweenRead read, TweenWrite write, TweenValue to, float seconds);
  // Shakes the value about where it is at the start, by up to `strength` per component, with
  // `vibrato` swings that die out over `seconds`; it ends where it began.
  Handle shake(const void* target, TweenRead read, TweenWrite write, TweenValue strength,
               float seconds, int vibrato = 10);
  // Calls `fn` after `seconds` (killed with `target` like any tween).
  Handle wait(const void* target, float seconds, std::function<void()> fn);

  // --- scene objects (local transform); the object is the target
  Handle move(SceneObject& object, glm::vec3 to, float seconds);
  // Turns through Euler angles in degrees, so a half turn (0, 0, 180) is one way round.
  Handle rotate(SceneObject& object, glm::vec3 fromEuler, glm::vec3 toEuler, float seconds);
  Handle scale(SceneObject& object, glm::vec3 to, float seconds);
  Handle shakePosition(SceneObject& object, glm::vec3 strength, float seconds, int vibrato = 10);

  // An empty sequence; steps are appended with the handles of tweens made for it.
  Sequence sequence();

  // Stops every tween on `target`; `complete` first puts each at its end value and calls its
  // completion. Returns how many were stopped.
  int kill(const void* target, bool complete = false);
  void killAll();
  bool isTweening(const void* target) const;
  std::size_t runningCount() const;

  // Advances every tween; the Late hook calls it with the frame's scaled and unscaled steps.
  void advance(float dt, float unscaledDt);

 private:
  struct Track;
  Track* track(std::uint64_t id);
  Handle add(Track track);
  // Writes the value at the track's progress; false while the delay still runs.
  static void apply(Track& t);
  void finish(std::size_t index, bool callCompletion);

  Runtime& runtime_;
  FrameHook hook_;
  std::vector<Track> tracks_;
  std::uint64_t nextId_ = 1;
  bool advancing_ = false;
};

// A running tween; every setter returns the handle so calls chain. A handle to a tween that
// has ended or was killed does nothing.
class Tweens::Handle {
 public:
  Handle() = default;
  Handle& ease(Ease e);
  Handle& delay(float seconds);
  // Sets the start value instead of reading it when the tween starts.
  Handle& from(TweenValue v);
  // -1: loop for ever. `yoyo` runs every second loop backwards.
  Handle& loops(int count, bool yoyo = false);
  // Runs on the unscaled clock (ignores the time scale).
  Handle& unscaled();
  Handle& onComplete(std::function<void()> fn);
  bool running() const;
  void kill(bool complete = false);
  std::uint64_t id() const { return id_; }
  float delaySeconds() const;
  // Delay plus every loop; a loop for ever counts once.
  float totalSeconds() const;

 private:
  friend class Tweens;
  Handle(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}
  Tweens* owner_ = nullptr;
  std::uint64_t id_ = 0;
};

// Steps run one after another (append), alongside the previous step (join), or after a gap
// (interval). A step's own delay counts from where it is placed.
class Tweens::Sequence {
 public:
  Sequence& append(Handle step);
  Sequence& join(Handle step);
  Sequence& interval(float seconds);
  Sequence& callback(std::function<void()> fn);
  float duration() const { return end_; }
  void kill(bool complete = false);

 private:
  friend class Tweens;
  explicit Sequence(Tweens* owner) : owner_(owner) {}
  Tweens* owner_;
  std::vector<Handle> steps_;
  float lastStart_ = 0.0f;
  float end_ = 0.0f;
};

}  // namespace orbitone
