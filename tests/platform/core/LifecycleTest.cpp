/*
 * Steps a Runtime by hand and checks when components get their callbacks, and how objects behave
 * in the tree. Small components write callbacks into a journal of strings or count them, and the
 * tests compare the result after each stage. Adding a component already runs its load and enable
 * calls, while set-up, frame and late calls need a step. Journals are often cleared just before
 * the step under test, so the expected lists hold that step alone. The last two tests need no
 * steps: they check transform arithmetic, look-ups and sibling order directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

// Records every lifecycle call into a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}
  int frames = 0;

 protected:
  void onLoad() override { note("load"); }
  void onSetUp() override { note("setup"); }
  void onFrame() override {
    ++frames;
    note("frame");
  }
  void onLateFrame() override { note("late"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onRemove() override { note("remove"); }

 private:
  // The tag goes in front, giving entries such as "a:load", so several recorders can share one
  // journal and their relative order can be compared.
  void note(const char* what) { journal_->push_back(tag_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string tag_;
};

class Base : public Component {
 public:
  std::vector<std::string>* journal;
  explicit Base(std::vector<std::string>* j) : journal(j) {}

 protected:
  void onLoad() override { journal->push_back("base:load"); }
};

// Overrides only set-up and inherits the load call, so one object yields an entry from each class.
class Derived : public Base {
 public:
  using Base::Base;

 protected:
  void onSetUp() override { journal->push_back("derived:setup"); }
};

TEST(Lifecycle, LoadAtCreationThenSetUpBeforeFirstFrameThenFrameAndLate) {
  std::vector<std::string> j;  // outlives the runtime, which reports removals into it
  Runtime rt;
  rt.createObject("a")->add<Recorder>(&j, "a");
  // Both entries are there before the first step, because add runs them itself.
  EXPECT_EQ(j, (std::vector<std::string>{"a:load", "a:enable"}));
  rt.step();
  rt.step();
  // The second step adds only frame and late: set-up happens once.
  EXPECT_EQ(j, (std::vector<std::string>{"a:load", "a:enable", "a:setup", "a:frame", "a:late",
                                         "a:frame", "a:late"}));
}

TEST(Lifecycle, BaseLoadRunsBeforeSubclassSetUp) {
  std::vector<std::string> j;  // outlives the runtime, which reports removals into it
  Runtime rt;
  rt.createObject("k")->add<Derived>(&j);
  rt.step();
  EXPECT_EQ(j, (std::vector<std::string>{"base:load", "derived:setup"}));
}

// A component that clones a template during its frame.
class Spawner : public Component {
 public:
  SceneObject* templ = nullptr;
  SceneObject* spawned = nullptr;

 protected:
  void onFrame() override {
    // Without the guard the second step would make another clone and replace this pointer.
    if (!spawned) spawned = runtime().clone(*templ, &object());
  }
};

class Counter : public Component {
 public:
  int loads = 0, setups = 0, frames = 0;
  // Returns a fresh Counter, so a copy's counts start at zero and do not carry over what the
  // template had counted.
  std::unique_ptr<Component> cloneForCopy() const override { return std::make_unique<Counter>(); }

 protected:
  void onLoad() override { ++loads; }
  void onSetUp() override { ++setups; }
  void onFrame() override { ++frames; }
};

TEST(Lifecycle, CloneMadeMidFrameLoadsAtOnceAndSetsUpBeforeItsFirstFrame) {
  Runtime rt;
  SceneObject* templ = rt.createObject("template");
  templ->setLocalPosition({1, 2, 3});
  rt.createObject("child", templ)->add<Counter>();
  templ->setActive(false);
  auto* spawner = rt.createObject("spawner")->add<Spawner>();
  spawner->templ = templ;
  templ->setActive(true);
  // The template ends up inactive before the first step, having been on and off again without a
  // frame in between.
  templ->setActive(false);

  rt.step();
  ASSERT_NE(spawner->spawned, nullptr);
  auto* copy = spawner->spawned->componentInTree<Counter>();
  ASSERT_NE(copy, nullptr);
  // This 1 is the copy's own load, made during the step that cloned it; its set-up is still to
  // come.
  EXPECT_EQ(copy->loads, 1);
  EXPECT_EQ(copy->setups, 0);
  EXPECT_EQ(spawner->spawned->localPosition(), glm::vec3(1, 2, 3));  // local layout kept

  spawner->spawned->setActive(true);
  rt.step();
  EXPECT_EQ(copy->setups, 1);
  EXPECT_EQ(copy->frames, 1);
}

TEST(Lifecycle, InactiveObjectsAndDisabledComponentsRunNothing) {
  std::vector<std::string> j;  // outlives the runtime, which reports removals into it
  Runtime rt;
  SceneObject* parent = rt.createObject("parent");
  SceneObject* child = rt.createObject("child", parent);
  auto* rec = child->add<Recorder>(&j, "c");
  parent->setActive(false);
  EXPECT_FALSE(child->activeInTree());
  EXPECT_TRUE(child->ownActive());
  rt.stepFrames(3);
  EXPECT_EQ(rec->frames, 0);
  // Still the last entry after three steps: turning off the parent disabled the child's component,
  // and nothing was called on it afterwards.
  EXPECT_EQ(j.back(), "c:disable");

  parent->setActive(true);
  rec->setEnabled(false);
  rt.stepFrames(2);
  EXPECT_EQ(rec->frames, 0);
  rec->setEnabled(true);
  rt.step();
  // One frame, not three: the steps missed while disabled are not made up.
  EXPECT_EQ(rec->frames, 1);
}

// Destroys its own object and then looks it up by path in the same call. The result goes into a
// variable of the test, since the component itself does not survive the step.
class SelfDestroyer : public Component {
 public:
  explicit SelfDestroyer(bool* sawObject) : sawObject_(sawObject) {}

 protected:
  void onFrame() override {
    runtime().destroy(&object());
    *sawObject_ = runtime().find("/victim") != nullptr;
  }

 private:
  bool* sawObject_;
};

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  std::vector<std::string> j;  // outlives the runtime, which reports removals into it
  Runtime rt;
  SceneObject* victim = rt.createObject("victim");
  victim->add<Recorder>(&j, "v");
  bool stillFoundAfterDestroy = false;
  victim->add<SelfDestroyer>(&stillFoundAfterDestroy);
  // Created after the victim, so its frame call comes after the destroy request.
  SceneObject* later = rt.createObject("later");
  later->add<Recorder>(&j, "later");
  rt.step();
  // The object was still there for the rest of the frame, and later components still ran.
  EXPECT_TRUE(stillFoundAfterDestroy);
  EXPECT_EQ(rt.find("/victim"), nullptr);
  EXPECT_NE(std::find(j.begin(), j.end(), "v:remove"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "later:frame"), j.end());
}

class Plain : public Component {};

// Components that have nothing to do each frame, or are not live, leave the frame passes; those
// that come back run again in creation order with the rest, from the frame they come back in.
TEST(Lifecycle, ComponentsComingBackToTheFramePassesRunInCreationOrder) {
  std::vector<std::string> j;
  Runtime rt;
  SceneObject* shelf = rt.createObject("shelf");
  SceneObject* a = rt.createObject("a", shelf);
  a->add<Recorder>(&j, "a");
  // Twenty components with no callbacks sit between a and b in creation order.
  for (int i = 0; i < 20; ++i) rt.createObject("plain", shelf)->add<Plain>();
  SceneObject* b = rt.createObject("b");
  auto* bRec = b->add<Recorder>(&j, "b");
  SceneObject* c = rt.createObject("c");
  c->add<Recorder>(&j, "c");
  // Gets every set-up call out of the way, so none shows up in the lists below.
  rt.stepFrames(2);
  b->setActive(false);
  rt.stepFrames(2);
  // Brought back by a hook before the passes, as a click would.
  FrameHook wake = rt.addHook(FramePhase::Input, [&] { b->setActive(true); });
  j.clear();
  rt.step();
  // The hook runs in the input phase, so b:enable comes first. After that b runs between a and c,
  // its place by creation, and is not set up a second time.
  EXPECT_EQ(j, (std::vector<std::string>{"b:enable", "a:frame", "b:frame", "c:frame", "a:late",
                                         "b:late", "c:late"}));
  wake.reset();
  bRec->setEnabled(false);
  rt.step();
  bRec->setEnabled(true);
  // Drops the b:enable entry that setEnabled has just written, which is why the next list starts
  // with a:frame.
  j.clear();
  rt.step();
  EXPECT_EQ(
      j, (std::vector<std::string>{"a:frame", "b:frame", "c:frame", "a:late", "b:late", "c:late"}));

  // Moved under an inactive parent and back: the cached state follows the move.
  SceneObject* hidden = rt.createObject("hidden");
  hidden->setActive(false);
  b->setParent(hidden);
  EXPECT_FALSE(b->activeInTree());
  EXPECT_EQ(j.back(), "b:disable");
  // From here b belongs to shelf, which matters when shelf is destroyed below.
  b->setParent(shelf);
  EXPECT_TRUE(b->activeInTree());
  j.clear();
  rt.step();
  // One entry: moving away and back neither lost b nor left it in the pass twice.
  EXPECT_EQ(std::count(j.begin(), j.end(), "b:frame"), 1);
  // Twenty plain components and the three recorders.
  EXPECT_EQ(rt.componentCount(), 23u);
  rt.destroy(shelf);
  // Between frames a destroy shows in the count at once. It took a, the twenty plain ones and b,
  // which had moved under shelf, so only c is left.
  EXPECT_EQ(rt.componentCount(), 1u);
  j.clear();
  rt.step();
  EXPECT_EQ(j, (std::vector<std::string>{"c:frame", "c:late"}));
}

TEST(Hierarchy, WorldTransformsRotateAroundAndLookAt) {
  Runtime rt;
  SceneObject* parent = rt.createObject("p");
  parent->setLocalPosition({10, 0, 0});
  parent->setLocalScale({2, 2, 2});
  SceneObject* child = rt.createObject("c", parent);
  child->setLocalPosition({1, 0, 0});
  // The parent's scale applies before its offset: 10 + 2 * 1 = 12.
  EXPECT_NEAR(child->position().x, 12.0f, 1e-5f);
  child->setPosition({0, 0, 0});
  // Setting a world position solves for the local one: (0 - 10) / 2 = -5.
  EXPECT_NEAR(child->localPosition().x, -5.0f, 1e-5f);

  SceneObject* orbiter = rt.createObject("o");
  orbiter->setPosition({1, 0, 0});
  orbiter->rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
  // Left-handed: turning +X by 90 degrees about +Y lands on -Z.
  EXPECT_NEAR(orbiter->position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(orbiter->position().z, -1.0f, 1e-5f);

  orbiter->lookAt({0, 0, 0});
  glm::vec3 f = orbiter->forward();
  // From (0, 0, -1) the origin lies towards +Z, so forward has z = 1.
  EXPECT_NEAR(f.z, 1.0f, 1e-5f);
}

TEST(Hierarchy, FindComponentDepthFirstAndSiblingOrder) {
  Runtime rt;
  SceneObject* root = rt.createObject("list");
  SceneObject* a = rt.createObject("a", root);
  SceneObject* b = rt.createObject("b", root);
  SceneObject* a1 = rt.createObject("a1", a);
  auto* deep = a1->add<Counter>();
  b->add<Counter>();
  // b's counter is nearer to the root than deep, so a search level by level would have returned
  // that one instead.
  EXPECT_EQ(root->componentInTree<Counter>(), deep);  // a's subtree before b
  b->setChildIndex(0);
  EXPECT_EQ(root->child(0), b);
  EXPECT_EQ(rt.find("/list/a/a1"), a1);
  EXPECT_EQ(a1->path(), "/list/a/a1");
}

}  // namespace
}  // namespace orbitone
