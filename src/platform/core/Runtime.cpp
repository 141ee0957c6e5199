/*
 * Runs the frame in a fixed order and keeps the lists that order relies on. step and stepFixed set
 * inFrame_, run the input hooks and the component passes, and leave drawFrame to end the frame.
 * Code called from a pass may create, destroy or schedule things, so entries of a list being
 * walked are nulled or flagged and swept later. destroy only marks and queues; flushDestroyed does
 * the work, at once when no frame or routine is running, otherwise after the Late hooks. The
 * passes visit ticking_, which stays sorted by creationOrder_.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <unordered_set>

#include "platform/core/Log.h"

namespace orbitone {

namespace {
// Set by resumeRoutine around each resume, so that SecondsAwaiter, which is given only a coroutine
// handle, can reach the right clock.
thread_local Runtime* tResumingRuntime = nullptr;
}

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends; the frame loop goes on.
  try {
    // Rethrown only to sort out its type. Returning normally from here takes the coroutine on to
    // final_suspend, which sets finished, and resumeRoutine then frees the frame.
    throw;
  } catch (const std::exception& e) {
    logError("Routine ended by an error: ", e.what());
  } catch (...) {
    logError("Routine ended by an unknown error");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The handle owns its frame, so the old one must go before it is overwritten.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

// A moved-from or released routine holds null, so a frame handed to the runtime by startRoutine is
// not destroyed here.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Stores an absolute time: at clock time 10.0, waitSeconds(2.5) gives resumeAt 12.5, and the
// routine is due from the first frame whose time has reached that.
void SecondsAwaiter::await_suspend(Routine::Handle h) const {
  double now = tResumingRuntime ? tResumingRuntime->clock().time() : 0.0;
  h.promise().wait = {RoutineWait::Kind::Seconds, now + seconds, {}};
}

Runtime::Runtime(FrameClock::Mode mode, double steppedDt)
    : clock_(mode, steppedDt), root_(new SceneObject(*this, "")) {}

Runtime::~Runtime() {
  // Routines first: their locals may point at components.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  calls_.clear();
  inFrame_ = true;  // queue every destruction, then flush once
  for (SceneObject* child : root_->children()) destroy(child);
  inFrame_ = false;
  flushDestroyed();
  // Reset by hand because members die in reverse order of declaration: left alone, the root would
  // outlive ticking_, calls_ and routines_.
  root_.reset();
}

// The parent owns the new object through its children_ list. activeInTree_ comes from the parent,
// so an object made under an inactive one starts inactive too.
SceneObject* Runtime::createObject(const std::string& name, SceneObject* parent) {
  if (!parent) parent = root_.get();
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, name));
  SceneObject* raw = object.get();
  raw->parent_ = parent;
  raw->activeInTree_ = parent->activeInTree_;
  parent->children_.push_back(std::move(object));
  return raw;
}

// Copies depth first, children before components, so each component is attached to an object whose
// copied subtree is already there. Children awaiting destruction and removed components are left
// out.
void Runtime::cloneInto(const SceneObject& original, SceneObject& copy) {
  copy.setOwnActiveQuietly(original.ownActive_);
  copy.localPosition_ = original.localPosition_;
  copy.localRotation_ = original.localRotation_;
  copy.localScale_ = original.localScale_;
  for (const auto& child : original.children_) {
    if (child->destroyPending_) continue;
    SceneObject* childCopy = createObject(child->name_, &copy);
    cloneInto(*child, *childCopy);
  }
  for (const auto& component : original.components_) {
    if (component->removed_) continue;
    // A null result means the component is not copied. enabled_ is set before attach, so attach
    // already sees the original's value.
    if (auto c = component->cloneForCopy()) {
      c->enabled_ = component->enabled_;
      copy.attach(std::move(c));
    }
  }
}

SceneObject* Runtime::clone(const SceneObject& original, SceneObject* parent) {
  SceneObject* copy = createObject(original.name_, parent);
  // Inactive while copying so that components only see onEnable once the whole copy exists.
  bool active = original.ownActive_;
  copy->setOwnActiveQuietly(false);
  cloneInto(original, *copy);
  // cloneInto has just given the copy the original's own flag, so it is put back to false and
  // setActive starts from inactive.
  copy->setOwnActiveQuietly(false);
  copy->setActive(active);
  return copy;
}

// The placement comes after the plain clone has activated the copy, so whatever setActive calls
// sees the copied local layout, not yet this position.
SceneObject* Runtime::clone(const SceneObject& original, SceneObject* parent,
                            glm::vec3 worldPosition, glm::quat worldRotation) {
  SceneObject* copy = clone(original, parent);
  copy->setPosition(worldPosition);
  copy->setRotation(worldRotation);
  return copy;
}

void Runtime::destroy(SceneObject* object) {
  if (!object || object == root_.get() || object->destroyPending_) return;
  object->markDestroyed();
  destroyQueue_.push_back(object);
  if (!inFrame_ && !resuming_) flushDestroyed();
}

// Nothing is freed until the whole span has been read, so it may hold both an object and its
// descendant. Calling the single form in a loop outside a frame would free the descendant with its
// ancestor and leave a dangling pointer in the span.
void Runtime::destroy(std::span<SceneObject* const> objects) {
  for (SceneObject* object : objects) {
    if (!object || object == root_.get() || object->destroyPending_) continue;
    object->markDestroyed();
    destroyQueue_.push_back(object);
  }
  if (!inFrame_ && !resuming_) flushDestroyed();
}

// One leading slash is dropped: "/Canvas/Play" and "Canvas/Play" both search from the root for
// "Canvas/Play".
SceneObject* Runtime::find(std::string_view path) const {
  if (path.empty() || path == "/") return root_.get();
  return root_->findPath(path[0] == '/' ? path.substr(1) : path);
}

// Orders only grow, so appending keeps ticking_ sorted. tickIndex_ is the component's slot there,
// which lets unregisterComponent find it without a search.
void Runtime::registerComponent(Component* component) {
  component->creationOrder_ = nextCreationOrder_++;
  component->tickIndex_ = ticking_.size();
  ticking_.push_back(component);
  ++componentCount_;
}

// tickIndex_ is either a slot or one of two markers, so both markers must be ruled out before it
// is used as an index. The slot is nulled rather than erased to keep other indices and any running
// pass valid.
void Runtime::unregisterComponent(Component* component) {
  --componentCount_;
  if (component->tickIndex_ == Component::kRejoining)
    std::erase(rejoining_, component);  // a few at most: those made live again this frame
  else if (component->tickIndex_ != Component::kNotTicking)
    ticking_[component->tickIndex_] = nullptr;  // compacted after the frame's passes
  component->tickIndex_ = Component::kNotTicking;
}

// One already listed or waiting is not added twice. One that is set up and idle in both passes has
// nothing to come back for, but one not yet set up still needs its onSetUp.
void Runtime::componentWentLive(Component* component) {
  if (component->tickIndex_ != Component::kNotTicking || component->removed_) return;
  if (component->setUpDone_ && component->idleFrame_ && component->idleLateFrame_) return;
  component->tickIndex_ = Component::kRejoining;
  rejoining_.push_back(component);
}

// Between passes only, so that no pass's walk over the list sees it move.
void Runtime::mergeRejoining() {
  if (rejoining_.empty()) return;
  auto byCreation = [](const Component* a, const Component* b) {
    return a->creationOrder_ < b->creationOrder_;
  };
  // Components arrive in the order they went live, while the merge needs both lists in creation
  // order and without nulls. With orders 2, null, 9 ticking and 7, 4 rejoining, the result is 2,
  // 4, 7, 9 in slots 0 to 3.
  std::sort(rejoining_.begin(), rejoining_.end(), byCreation);
  std::erase(ticking_, nullptr);
  mergeScratch_.clear();
  std::merge(ticking_.begin(), ticking_.end(), rejoining_.begin(), rejoining_.end(),
             std::back_inserter(mergeScratch_), byCreation);
  rejoining_.clear();
  ticking_.swap(mergeScratch_);
  for (std::size_t i = 0; i < ticking_.size(); ++i) ticking_[i]->tickIndex_ = i;
}

// Compacts in place: kept never passes the reading position, so no unread entry is overwritten.
// One idle in only one of the two passes stays.
void Runtime::dropIdleFromTicking() {
  std::size_t kept = 0;
  for (Component* c : ticking_) {
    if (!c) continue;
    const bool idle = c->setUpDone_ && c->idleFrame_ && c->idleLateFrame_;
    if (idle || !c->isLive()) {
      c->tickIndex_ = Component::kNotTicking;
      continue;
    }
    c->tickIndex_ = kept;
    ticking_[kept++] = c;
  }
  ticking_.resize(kept);
}

void Runtime::startRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return;
  // The handle has not been released yet, so returning lets the Routine's destructor free the
  // frame before its first step.
  if (owner->removed_ || owner->object_->destroyPending_) return;  // dropped with its owner
  routines_.push_back({owner, routine.release()});
  // Runs the routine at once, up to its first suspension, rather than waiting for the next frame.
  resumeRoutine(routines_.size() - 1);
}

void Runtime::resumeRoutine(std::size_t index) {
  Routine::Handle h = routines_[index].handle;
  Runtime* previous = tResumingRuntime;
  tResumingRuntime = this;
  // Cleared so that an old wait cannot count again; a routine that suspends without setting one is
  // left at None, which is due next frame.
  h.promise().wait = {};
  // Resumes nest, since a running routine may start another through startRoutine. The outer state
  // is saved here and put back afterwards.
  Routine::Handle outer = resuming_;
  bool outerKilled = killResuming_;
  resuming_ = h;
  killResuming_ = false;
  h.resume();
  bool killed = killResuming_;
  resuming_ = outer;
  killResuming_ = outerKilled;
  tResumingRuntime = previous;
  // The owner went away during the resume and the entry was nulled then. A coroutine may only be
  // destroyed while suspended, which it is once resume has returned.
  if (killed) {
    h.destroy();
    return;
  }
  // The vector may have grown during the resume; look the entry up again by handle.
  if (h.promise().finished) {
    for (auto& r : routines_)
      if (r.handle == h) r.handle = nullptr;
    h.destroy();
  }
}

void Runtime::destroyRoutinesOf(Component* owner) {
  for (auto& r : routines_) {
    if (r.owner == owner && r.handle) {
      Routine::Handle h = r.handle;
      r.handle = nullptr;
      if (h == resuming_)
        killResuming_ = true;  // destroyed once it suspends
      else
        h.destroy();
    }
  }
}

// Ended routines keep a null entry until the next sweep, so the size of the list would count too
// many.
std::size_t Runtime::liveRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return r.handle; }));
}

std::size_t Runtime::liveRoutineCount(const Component& owner) const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(),
                    [&](const auto& r) { return r.handle && r.owner == &owner; }));
}

void Runtime::runDueRoutines() {
  // Fixed up front: routines started during this pass have already run their first steps and wait
  // for the next frame. Entries are erased only after the loop, so the indices hold.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    Component* owner = routines_[i].owner;
    // The clock is not held back for a paused routine: one whose resumeAt passes meanwhile is due
    // as soon as its object is active again.
    if (!owner->object_->activeInTree()) continue;  // paused while its object is inactive
    const RoutineWait& wait = h.promise().wait;
    bool due = false;
    switch (wait.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
        due = true;
        break;
      case RoutineWait::Kind::Seconds:
        due = clock_.time() >= wait.resumeAt;
        break;
      case RoutineWait::Kind::Until:
        due = !wait.condition || wait.condition();
        break;
    }
    if (due) resumeRoutine(i);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r.handle; }),
      routines_.end());
}

// Collects ids first, then runs them by due time, ties in list order: at time 2.0, calls due at
// 1.9, 1.5 and 1.9 run second, first and third. Calls added by a running one are not in the
// collected list and wait for the next frame.
void Runtime::runDueCalls() {
  double now = clock_.time();
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& call : calls_)
    if (!call.cancelled && call.dueAt <= now) due.emplace_back(call.dueAt, call.id);
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : due) {
    const std::uint64_t id = entry.second;  // a named copy: clang 14 cannot capture bindings
    // Looked up again each time: an earlier call may have cancelled this one or added others.
    auto it =
        std::find_if(calls_.begin(), calls_.end(), [id](const auto& c) { return c.id == id; });
    if (it == calls_.end() || it->cancelled || it->owner->removed_) continue;
    // Marked spent before it runs, so the sweep below drops it. The function is moved out because
    // it may add calls, and a growing calls_ would move the entry under it.
    it->cancelled = true;
    std::function<void()> fn = std::move(it->fn);
    fn();
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c.cancelled; }),
      calls_.end());
}

struct FrameHookEntry {
  FramePhase phase;
  std::function<void()> fn;
  bool removed = false;
};

// The lock fails once the entry is gone, so a handle may be reset after its runtime. The function
// and its captures live on until runHooks next sweeps the list.
void FrameHook::reset() {
  if (auto entry = entry_.lock()) entry->removed = true;  // a running phase may still hold it
  entry_.reset();
}

// A hook added while its own phase runs is first called when that phase next comes round; one
// added for a later phase still runs this frame.
FrameHook Runtime::addHook(FramePhase phase, std::function<void()> fn) {
  auto entry = std::make_shared<FrameHookEntry>(FrameHookEntry{phase, std::move(fn)});
  hooks_.push_back(entry);
  return FrameHook(entry);
}

void Runtime::runHooks(FramePhase phase) {
  // Hooks are shared so that one may add or remove hooks while it runs; the list of this
  // phase's hooks is reused, so a frame allocates nothing once it has grown.
  std::erase_if(hooks_, [](const auto& h) { return h->removed; });
  dueHooks_.clear();
  for (const auto& h : hooks_)
    if (h->phase == phase) dueHooks_.push_back(h);
  // removed is tested again just before each call, as an earlier hook may have reset this one.
  // dueHooks_ is shared by all phases, so a hook must not start a phase or frame itself.
  for (std::size_t i = 0; i < dueHooks_.size(); ++i)
    if (!dueHooks_[i]->removed) dueHooks_[i]->fn();
  dueHooks_.clear();
}

void Runtime::step(double dt) {
  inFrame_ = true;
  clock_.beginFrame(dt);
  runHooks(FramePhase::Input);
  runComponents();
  drawFrame();
}

void Runtime::stepFixed(double fixedDt) {
  inFrame_ = true;
  fixedCarry_ += clock_.takeFrameSeconds();
  // With fixedDt 0.02, a carry of 0.05 gives 2 steps and leaves 0.01. The small addition counts a
  // step that rounding left just short, which can make the remainder slightly negative, hence the
  // max with zero below. fixedDt must be above zero.
  int steps = static_cast<int>(fixedCarry_ / fixedDt + 1e-9);
  if (steps > kMostFixedSteps) {
    // A machine that cannot keep up slows the motion rather than piling steps up.
    steps = kMostFixedSteps;
    // At fixedDt 0.02 a frame of 0.2 seconds would need 10 steps; 6 run and the other 0.08 seconds
    // are dropped.
    fixedCarry_ = 0.0;
  } else {
    fixedCarry_ = std::max(0.0, fixedCarry_ - steps * fixedDt);
  }
  // Each step takes its own input, so a key pressed is seen by one step, and a frame without a
  // step leaves events queued for the next; drawing sees the time the steps covered.
  for (int i = 0; i < steps; ++i) {
    clock_.beginFixedStep(fixedDt);
    runHooks(FramePhase::Input);
    runComponents();
  }
  clock_.setFrameSpan(steps * fixedDt);
  drawFrame();
}

void Runtime::runComponents() {
  runDueRoutines();
  runDueCalls();

  // Components made from here on wait for the next frame.
  mergeRejoining();
  const std::uint64_t madeBefore = nextCreationOrder_;
  // Walked by index because onSetUp may create components, which grows ticking_ and would
  // invalidate iterators. As the list is in creation order, the first component that is too new
  // ends the pass.
  for (std::size_t i = 0; i < ticking_.size(); ++i) {
    Component* c = ticking_[i];
    if (!c) continue;
    if (c->creationOrder_ >= madeBefore) break;
    if (!c->setUpDone_ && c->isLive()) {
      c->setUpDone_ = true;
      c->onSetUp();
    }
  }
  // Components that went live during set-up join here, so those already set up still get onFrame
  // in this frame.
  mergeRejoining();
  for (std::size_t i = 0; i < ticking_.size(); ++i) {
    Component* c = ticking_[i];
    if (!c) continue;
    if (c->creationOrder_ >= madeBefore) break;
    if (c->setUpDone_ && !c->idleFrame_ && c->isLive()) c->onFrame();
  }
  mergeRejoining();
  for (std::size_t i = 0; i < ticking_.size(); ++i) {
    Component* c = ticking_[i];
    if (!c) continue;
    if (c->creationOrder_ >= madeBefore) break;
    if (c->setUpDone_ && !c->idleLateFrame_ && c->isLive()) c->onLateFrame();
  }
  runHooks(FramePhase::Late);
  flushDestroyed();
}

// Objects destroyed from these hooks stay queued for a later flush, as none follows here.
// Rejoining components are merged first, so that the idle check covers them too.
void Runtime::drawFrame() {
  runHooks(FramePhase::Render);
  runHooks(FramePhase::Present);
  runHooks(FramePhase::EndOfFrame);
  mergeRejoining();
  dropIdleFromTicking();
  inFrame_ = false;
}

void Runtime::flushDestroyed() {
  std::unordered_set<const SceneObject*> queued;
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> subtree;
  std::unordered_set<const Component*> doomed;
  std::vector<SceneObject*> parents;
  std::unordered_set<const SceneObject*> parentSeen;
  // onDisable, onRemove and destructors may destroy further objects; those land in the emptied
  // queue and are handled by another round.
  while (!destroyQueue_.empty()) {
    std::vector<SceneObject*> queue;
    queue.swap(destroyQueue_);
    queued.clear();
    queued.insert(queue.begin(), queue.end());
    // Objects whose ancestor is also queued go with it.
    roots.clear();
    for (SceneObject* object : queue) {
      bool ancestorQueued = false;
      // With A, its child B and an unrelated C queued, only A and C become roots; treating B as
      // one too would tear it down twice.
      for (SceneObject* p = object->parent_; p && !ancestorQueued; p = p->parent_)
        ancestorQueued = queued.contains(p);
      if (!ancestorQueued) roots.push_back(object);
    }

    // The routines and pending calls of every component going, in one pass over each list.
    doomed.clear();
    for (SceneObject* object : roots) {
      subtree.assign(1, object);
      // The list grows while it is walked, which gives the whole subtree with parents ahead of
      // their children.
      for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
      for (SceneObject* o : subtree)
        for (auto& c : o->components_)
          if (!c->removed_) doomed.insert(c.get());
    }
    if (!routines_.empty() || !calls_.empty()) {
      // Done for all the doomed components before the first onRemove, while the objects the
      // routines' locals may point at still exist.
      for (auto& r : routines_) {
        if (!r.handle || !doomed.contains(r.owner)) continue;
        Routine::Handle h = r.handle;
        r.handle = nullptr;
        if (h == resuming_)
          killResuming_ = true;  // destroyed once it suspends
        else
          h.destroy();
      }
      for (auto& call : calls_)
        if (doomed.contains(call.owner)) call.cancelled = true;
    }

    for (SceneObject* object : roots) {
      subtree.assign(1, object);
      for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
      // Every subtree is notified before anything is freed, so these callbacks run while the other
      // leaving objects still exist.
      for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
          if (c->removed_) continue;
          if (!doomed.contains(c.get())) {  // added by an earlier one's onRemove
            destroyRoutinesOf(c.get());
            for (auto& call : calls_)
              if (call.owner == c.get()) call.cancelled = true;
          }
          // onDisable goes only to components that were told they were enabled, and the flag is
          // cleared first so that it comes once.
          if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->onDisable();
          }
          c->onRemove();
          c->removed_ = true;
          unregisterComponent(c.get());
        }
      }
    }

    // Each parent's list is swept once, however many of its children go.
    parents.clear();
    parentSeen.clear();
    for (SceneObject* object : roots) {
      // Never null, since destroy refuses the root. No parent here is leaving itself, because a
      // root of this round has no queued ancestor.
      SceneObject* parent = object->parent_;
      parent->addDrawn(-object->drawnInTree_);
      if (parentSeen.insert(parent).second) parents.push_back(parent);
    }
    for (SceneObject* parent : parents) {
      // The leaving objects are moved out and the list closed up before clear runs their
      // destructors, which therefore find the parent's list whole. The partition is stable, so the
      // remaining siblings keep their order.
      std::vector<std::unique_ptr<SceneObject>> leaving;
      auto& siblings = parent->children_;
      auto kept = std::stable_partition(siblings.begin(), siblings.end(),
                                        [&](const auto& p) { return !queued.contains(p.get()); });
      leaving.assign(std::make_move_iterator(kept), std::make_move_iterator(siblings.end()));
      siblings.erase(kept, siblings.end());
      leaving.clear();
    }
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c.cancelled; }),
      calls_.end());
  // Within a frame these lists are compacted by runDueRoutines, mergeRejoining and
  // dropIdleFromTicking; outside one it is done here.
  if (!inFrame_) {
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r.handle; }),
        routines_.end());
    std::erase(ticking_, nullptr);
    for (std::size_t i = 0; i < ticking_.size(); ++i) ticking_[i]->tickIndex_ = i;
  }
}

}  // namespace orbitone
