/*
 * Keeps a flat list of timed tracks and steps them once per frame from the runtime's Late hook.
 * Starting a tween only queues a track and returns a handle; its value is written by a later
 * advance, or at once by a kill that completes it. Handles look their track up by id on each call,
 * so they survive moves within the list. While advance walks the list, ended tracks are only
 * marked done, and they are erased after the walk. Sequences have no clock of their own: they turn
 * each step's place into a start delay.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/SceneObject.h"

namespace orbitone {

namespace {

// Main thread only, like the runtimes themselves.
std::vector<std::pair<const Runtime*, Tweens*>>& attached() {
  static std::vector<std::pair<const Runtime*, Tweens*>> list;
  return list;
}

constexpr float kTwoPi = 6.28318530718f;

}  // namespace

// `duration` covers a single loop while `elapsed` runs across all of them. `done` marks an ended
// entry that stays in the list until it is swept.
struct Tweens::Track {
  std::uint64_t id = 0;
  const void* target = nullptr;
  enum class Kind { Lerp, Shake, Wait } kind = Kind::Lerp;
  TweenRead read;
  TweenWrite write;
  std::function<void()> completion;
  TweenValue from{0.0f};
  TweenValue to{0.0f};  // the end value, or the shake's strength
  float delay = 0.0f;
  float duration = 0.0f;
  float elapsed = 0.0f;  // time since the start, after the delay
  int loops = 1;
  int vibrato = 10;
  Ease ease = Ease::OutQuad;
  bool yoyo = false;
  bool unscaled = false;
  bool fromGiven = false;
  bool started = false;
  bool done = false;
};

Tweens::Tweens(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime.addHook(FramePhase::Late, [this] {
    const FrameClock& clock = runtime_.clock();
    advance(static_cast<float>(clock.deltaTime()), static_cast<float>(clock.rawDeltaTime()));
  });
  attached().emplace_back(&runtime, this);
  tracks_.reserve(32);
}

Tweens::~Tweens() {
  // The hook's callback captures `this`, so it goes before anything else is taken apart.
  hook_.reset();
  auto& list = attached();
  list.erase(
      std::remove_if(list.begin(), list.end(), [this](const auto& p) { return p.second == this; }),
      list.end());
}

Tweens* Tweens::find(const Runtime& runtime) {
  for (const auto& [rt, tweens] : attached())
    if (rt == &runtime) return tweens;
  return nullptr;
}

// The pointer holds only until the list grows or is swept, so use it at once. Done tracks are not
// found, which makes old handles inert.
Tweens::Track* Tweens::track(std::uint64_t id) {
  for (Track& t : tracks_)
    if (t.id == id && !t.done) return &t;
  return nullptr;
}

Tweens::Handle Tweens::add(Track t) {
  // Ids count up and are not reused, so a stale handle cannot reach a newer tween.
  t.id = nextId_++;
  const std::uint64_t id = t.id;
  tracks_.push_back(std::move(t));
  return Handle(this, id);
}

Tweens::Handle Tweens::to(const void* target, TweenRead read, TweenWrite write, TweenValue to,
                          float seconds) {
  Track t;
  t.target = target;
  t.read = std::move(read);
  t.write = std::move(write);
  t.to = to;
  // Negative times become zero; a zero-length tween lands on its end value in the first advance
  // after its delay.
  t.duration = std::max(0.0f, seconds);
  return add(std::move(t));
}

Tweens::Handle Tweens::shake(const void* target, TweenRead read, TweenWrite write,
                             TweenValue strength, float seconds, int vibrato) {
  Track t;
  t.kind = Track::Kind::Shake;
  t.target = target;
  t.read = std::move(read);
  t.write = std::move(write);
  t.to = strength;
  t.duration = std::max(0.0f, seconds);
  t.vibrato = std::max(1, vibrato);
  // Only the fade goes through the curve, so Linear makes the swings die out evenly.
  t.ease = Ease::Linear;
  return add(std::move(t));
}

Tweens::Handle Tweens::wait(const void* target, float seconds, std::function<void()> fn) {
  Track t;
  t.kind = Track::Kind::Wait;
  t.target = target;
  t.duration = std::max(0.0f, seconds);
  t.completion = std::move(fn);
  return add(std::move(t));
}

Tweens::Handle Tweens::move(SceneObject& object, glm::vec3 to, float seconds) {
  SceneObject* o = &object;
  return this->to(
      o, [o] { return TweenValue(o->localPosition(), 0.0f); },
      [o](const TweenValue& v) { o->setLocalPosition(glm::vec3(v)); }, TweenValue(to, 0.0f),
      seconds);
}

// Each angle is interpolated on its own. Because the start is given, `read` is not called and the
// turn begins at `fromEuler` whatever the object's current rotation.
Tweens::Handle Tweens::rotate(SceneObject& object, glm::vec3 fromEuler, glm::vec3 toEuler,
                              float seconds) {
  SceneObject* o = &object;
  return this
      ->to(
          o, [fromEuler] { return TweenValue(fromEuler, 0.0f); },
          [o](const TweenValue& v) { o->setLocalEulerDegrees(glm::vec3(v)); },
          TweenValue(toEuler, 0.0f), seconds)
      .from(TweenValue(fromEuler, 0.0f));
}

Tweens::Handle Tweens::scale(SceneObject& object, glm::vec3 to, float seconds) {
  SceneObject* o = &object;
  return this->to(
      o, [o] { return TweenValue(o->localScale(), 0.0f); },
      [o](const TweenValue& v) { o->setLocalScale(glm::vec3(v)); }, TweenValue(to, 0.0f), seconds);
}

Tweens::Handle Tweens::shakePosition(SceneObject& object, glm::vec3 strength, float seconds,
                                     int vibrato) {
  SceneObject* o = &object;
  return shake(
      o, [o] { return TweenValue(o->localPosition(), 0.0f); },
      [o](const TweenValue& v) { o->setLocalPosition(glm::vec3(v)); }, TweenValue(strength, 0.0f),
      seconds, vibrato);
}

Tweens::Sequence Tweens::sequence() {
  return Sequence(this);
}

// Splits `elapsed` into a loop index and a 0..1 position in that loop. With duration 2, three
// loops and yoyo, elapsed 3.5 gives loop 1 at 0.75, mirrored to 0.25 because odd loops run
// backwards.
void Tweens::apply(Track& t) {
  if (t.kind == Track::Kind::Wait || !t.write) return;
  const int loop = t.duration > 0.0f ? static_cast<int>(t.elapsed / t.duration) : 0;
  const bool lastLoopOver = t.loops >= 0 && loop >= t.loops;
  float local =
      t.duration > 0.0f ? (t.elapsed - static_cast<float>(loop) * t.duration) / t.duration : 1.0f;
  // At the exact end the fraction is 0 again, which would write the start value. Pinning it to 1
  // lands on the end; a yoyo with an even loop count still ends at `from`.
  if (lastLoopOver) local = 1.0f;
  const bool backwards = t.yoyo && ((lastLoopOver ? t.loops - 1 : loop) % 2 == 1);
  if (backwards) local = 1.0f - local;
  const float p = easeValue(t.ease, local);
  if (t.kind == Track::Kind::Lerp) {
    t.write(t.from + (t.to - t.from) * p);
    return;
  }
  // A shake swings about its start on each component, with a different phase per component so
  // a 2D shake does not run on a diagonal, and dies out to nothing at the end.
  const float fade = 1.0f - p;
  // With vibrato 10 and linear easing, local 0.025 is a quarter swing: the first component's sine
  // is 1 and the fade 0.975, so it sits at 97.5% of its strength.
  TweenValue offset;
  for (int c = 0; c < 4; ++c)
    offset[c] =
        t.to[c] * fade *
        std::sin(kTwoPi * static_cast<float>(t.vibrato) * local + 1.7f * static_cast<float>(c));
  t.write(local >= 1.0f ? t.from : t.from + offset);
}

void Tweens::advance(float dt, float unscaledDt) {
  advancing_ = true;
  // By index: a completion may start new tweens (they wait for the next frame).
  const std::size_t count = tracks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Track& t = tracks_[i];
    if (t.done) continue;
    float step = t.unscaled ? unscaledDt : dt;
    if (t.delay > 0.0f) {
      // Time left over from the delay goes into the tween: a step of 0.05 against a delay of 0.03
      // starts it 0.02 in, so frame length does not push start times back.
      const float used = std::min(step, t.delay);
      t.delay -= used;
      step -= used;
      if (t.delay > 0.0f) continue;
    }
    if (!t.started) {
      t.started = true;
      // Tracks run in list order, so a step created after the one it follows reads the value that
      // one has just written, even within the same frame.
      if (!t.fromGiven && t.read) t.from = t.read();
    }
    t.elapsed += step;
    apply(tracks_[i]);
    const bool over =
        tracks_[i].loops >= 0 &&
        tracks_[i].elapsed >= tracks_[i].duration * static_cast<float>(tracks_[i].loops);
    // Finished after the write, so the completion sees the final value.
    if (over) finish(i, true);
  }
  advancing_ = false;
  tracks_.erase(
      std::remove_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.done; }),
      tracks_.end());
}

void Tweens::finish(std::size_t index, bool callCompletion) {
  Track& t = tracks_[index];
  t.done = true;
  // Moved out of the track first, because the call may grow the list and relocate the function
  // while it is running.
  std::function<void()> completion = callCompletion ? std::move(t.completion) : nullptr;
  if (completion) completion();  // may add tracks: `t` is not used after this
}

int Tweens::kill(const void* target, bool complete) {
  int stopped = 0;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    if (t.done || t.target != target) continue;
    if (complete) {
      // A tween still in its delay has no start value yet, and a shake or an even yoyo ends on it.
      if (!t.started && !t.fromGiven && t.read) t.from = t.read();
      t.started = true;
      t.elapsed = t.duration * static_cast<float>(std::max(1, t.loops));
      apply(tracks_[i]);
    }
    finish(i, complete);
    ++stopped;
  }
  // During advance the entries must keep their indices, so they are left for its own sweep.
  if (!advancing_)
    tracks_.erase(
        std::remove_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.done; }),
        tracks_.end());
  return stopped;
}

// Completions are not called.
void Tweens::killAll() {
  for (Track& t : tracks_) t.done = true;
  if (!advancing_) tracks_.clear();
}

// Tweens still in their delay and plain waits count too.
bool Tweens::isTweening(const void* target) const {
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [target](const Track& t) { return !t.done && t.target == target; });
}

// Counted rather than taken from the list's size, since done entries can linger until the next
// sweep.
std::size_t Tweens::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return !t.done; }));
}

// --- Handle

Tweens::Handle& Tweens::Handle::ease(Ease e) {
  if (auto* t = owner_ ? owner_->track(id_) : nullptr) t->ease = e;
  return *this;
}

Tweens::Handle& Tweens::Handle::delay(float seconds) {
  // Replaces whatever delay is left. On a tween that has already started it acts as a pause, as
  // `elapsed` is kept.
  if (auto* t = owner_ ? owner_->track(id_) : nullptr) t->delay = std::max(0.0f, seconds);
  return *this;
}

Tweens::Handle& Tweens::Handle::from(TweenValue v) {
  if (auto* t = owner_ ? owner_->track(id_) : nullptr) {
    t->from = v;
    t->fromGiven = true;
  }
  return *this;
}

Tweens::Handle& Tweens::Handle::loops(int count, bool yoyo) {
  if (auto* t = owner_ ? owner_->track(id_) : nullptr) {
    // Any negative count means for ever, and 0 is raised to 1.
    t->loops = count < 0 ? -1 : std::max(1, count);
    t->yoyo = yoyo;
  }
  return *this;
}

Tweens::Handle& Tweens::Handle::unscaled() {
  if (auto* t = owner_ ? owner_->track(id_) : nullptr) t->unscaled = true;
  return *this;
}

Tweens::Handle& Tweens::Handle::onComplete(std::function<void()> fn) {
  if (auto* t = owner_ ? owner_->track(id_) : nullptr) t->completion = std::move(fn);
  return *this;
}

bool Tweens::Handle::running() const {
  return owner_ && owner_->track(id_);
}

// Only marks the track done; a later advance or a kill by target removes it.
void Tweens::Handle::kill(bool complete) {
  if (!owner_) return;
  for (std::size_t i = 0; i < owner_->tracks_.size(); ++i) {
    Track& t = owner_->tracks_[i];
    if (t.id != id_ || t.done) continue;
    if (complete) {
      if (!t.started && !t.fromGiven && t.read) t.from = t.read();
      t.started = true;
      t.elapsed = t.duration * static_cast<float>(std::max(1, t.loops));
      apply(t);
    }
    owner_->finish(i, complete);
    return;
  }
}

// The delay still left, since advance counts it down. Sequences add to it, so build them before
// their steps begin to run.
float Tweens::Handle::delaySeconds() const {
  const Track* t = owner_ ? owner_->track(id_) : nullptr;
  return t ? t->delay : 0.0f;
}

float Tweens::Handle::totalSeconds() const {
  const Track* t = owner_ ? owner_->track(id_) : nullptr;
  if (!t) return 0.0f;
  return t->delay + t->duration * static_cast<float>(std::max(1, t->loops));
}

// --- Sequence

Tweens::Sequence& Tweens::Sequence::append(Handle step) {
  // Kept without the step's own delay, so a joined step lines up with the slot. With `end_` at 2,
  // a step with delay 0.5 and duration 1 starts at 2.5 and moves `end_` to 3.5, while a join
  // without delay starts at 2.
  lastStart_ = end_;
  step.delay(end_ + step.delaySeconds());
  end_ = std::max(end_, step.totalSeconds());
  steps_.push_back(step);
  return *this;
}

Tweens::Sequence& Tweens::Sequence::join(Handle step) {
  step.delay(lastStart_ + step.delaySeconds());
  end_ = std::max(end_, step.totalSeconds());
  steps_.push_back(step);
  return *this;
}

Tweens::Sequence& Tweens::Sequence::interval(float seconds) {
  // `lastStart_` stays, so a join after a gap still aligns with the last appended step.
  end_ += std::max(0.0f, seconds);
  return *this;
}

Tweens::Sequence& Tweens::Sequence::callback(std::function<void()> fn) {
  // A zero-length wait takes a place in the order without making the sequence longer.
  return append(owner_->wait(nullptr, 0.0f, std::move(fn)));
}

void Tweens::Sequence::kill(bool complete) {
  // Goes in the order the steps were added, so on completion a later step that has not started
  // reads what earlier ones wrote.
  for (Handle& h : steps_) h.kill(complete);
}

}  // namespace orbitone
