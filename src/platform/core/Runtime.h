#pragma once
// The runtime owns the screen's objects and runs the frame loop on the main thread:
//   input hooks -> due routines and delayed calls -> set-up of new components -> onFrame
//   -> onLateFrame -> late hooks (tweens) -> destruction of objects marked this frame
//   -> render hooks -> present hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameClock.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

class AudioEngine;
class CpuRenderer;
class FileBrowser;
class KeyValueStore;
class Renderer;

enum class FramePhase { Input, Late, Render, Present, EndOfFrame };

struct FrameHookEntry;

// What adding a frame hook hands back: the hook runs each frame until this handle is reset or
// goes out of scope. A phase running at that moment skips it, and the handle may outlive its
// runtime, so a hook's owner needs no flag of its own to know whether it is still called.
class [[nodiscard]] FrameHook {
 public:
  FrameHook() = default;
  ~FrameHook() { reset(); }
  FrameHook(FrameHook&& other) noexcept : entry_(std::move(other.entry_)) {}
  FrameHook& operator=(FrameHook&& other) noexcept {
    if (this != &other) {
      reset();
      entry_ = std::move(other.entry_);
    }
    return *this;
  }
  FrameHook(const FrameHook&) = delete;
  FrameHook& operator=(const FrameHook&) = delete;

  void reset();
  bool active() const { return !entry_.expired(); }

 private:
  friend class Runtime;
  explicit FrameHook(std::weak_ptr<FrameHookEntry> entry) : entry_(std::move(entry)) {}

  std::weak_ptr<FrameHookEntry> entry_;
};

class Runtime {
 public:
  explicit Runtime(FrameClock::Mode mode = FrameClock::Mode::Stepped, double steppedDt = 1.0 / 60);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  SceneObject& root() { return *root_; }

  // Creates an empty object as the last child of `parent` (the root when null).
  SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
  // Copies `original` with its children and copyable components as the last child of `parent`,
  // keeping its local layout.
  SceneObject* clone(const SceneObject& original, SceneObject* parent);
  // Same, placed at a world position and rotation.
  SceneObject* clone(const SceneObject& original, SceneObject* parent, glm::vec3 worldPosition,
                     glm::quat worldRotation);
  // Marks the object (and its children) for destruction at the end of this frame.
  void destroy(SceneObject* object);
  // Several at once: outside a frame they go together, in time linear in their number.
  void destroy(std::span<SceneObject* const> objects);
  // Object by absolute path ("/Canvas/Play"); nullptr when missing.
  SceneObject* find(std::string_view path) const;

  // Runs one frame; in stepped mode `dt` (if > 0) is this frame's time step.
  void step(double dt = 0.0);
  // Runs one displayed frame whose components step at a fixed pace: as many steps of
  // `fixedDt` (each with its input) as the time since the last frame holds (the rest carried,
  // at most kMostFixedSteps), then the frame is drawn once. A display faster than the pace draws
  // some frames without a step; a slower one takes several steps a frame, so motion counted in
  // steps runs at the same speed on every display.
  static constexpr int kMostFixedSteps = 6;
  void stepFixed(double fixedDt);
  void stepFrames(int frames, double dt = 0.0) {
    for (int i = 0; i < frames; ++i) step(dt);
  }
  bool inFrame() const { return inFrame_; }

  // `fn` runs in `phase` of every frame while the returned handle lives.
  FrameHook addHook(FramePhase phase, std::function<void()> fn);

  // The mixer and the renderer of this runtime's app, which components reach through here.
  // Either may be missing: without a mixer sources stay silent, without a renderer recordings
  // take no pictures.
  const std::shared_ptr<AudioEngine>& audioEngine() const { return audioEngine_; }
  void setAudioEngine(std::shared_ptr<AudioEngine> engine) { audioEngine_ = std::move(engine); }
  Renderer* renderer() const { return renderer_; }
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  // Offline renders draw recordings' pictures on the CPU instead; it wins over `renderer`.
  CpuRenderer* cpuRenderer() const { return cpuRenderer_; }
  void setCpuRenderer(CpuRenderer* renderer) { cpuRenderer_ = renderer; }
  // The in-app file browser every import of this app opens and the window draws
  // (`fileBrowserOf` makes it on first use).
  const std::shared_ptr<FileBrowser>& fileBrowser() const { return fileBrowser_; }
  void setFileBrowser(std::shared_ptr<FileBrowser> browser) { fileBrowser_ = std::move(browser); }
  // The app's settings store (`KeyValueStore::settingsOf` makes it on first use).
  const std::shared_ptr<KeyValueStore>& settingsStore() const { return settingsStore_; }
  void setSettingsStore(std::shared_ptr<KeyValueStore> store) { settingsStore_ = std::move(store); }

  // Bookkeeping visible to tests.
  std::size_t liveRoutineCount() const;
  std::size_t liveRoutineCount(const Component& owner) const;
  std::size_t componentCount() const { return componentCount_; }

 private:
  friend class Component;
  friend class SceneObject;

  struct RoutineEntry {
    Component* owner;
    Routine::Handle handle;
  };
  struct DelayedCall {
    Component* owner;
    std::string name;
    double dueAt;
    std::function<void()> fn;
    std::uint64_t id = 0;
    bool cancelled = false;
  };

  void registerComponent(Component* component);
  void unregisterComponent(Component* component);
  // A component that may have left the frame passes while it was not live comes back to them.
  void componentWentLive(Component* component);
  void mergeRejoining();
  void dropIdleFromTicking();
  void startRoutine(Component* owner, Routine routine);
  void resumeRoutine(std::size_t index);
  void destroyRoutinesOf(Component* owner);
  void runDueRoutines();
  void runDueCalls();
  void runHooks(FramePhase phase);
  // The parts of a frame: the components' steps (routines, calls, set-up, frame, late, the Late
  // hooks, destruction), then drawing (Render, Present, EndOfFrame).
  void runComponents();
  void drawFrame();
  void flushDestroyed();
  void cloneInto(const SceneObject& original, SceneObject& copy);

  FrameClock clock_;
  double fixedCarry_ = 0.0;
  std::shared_ptr<AudioEngine> audioEngine_;
  Renderer* renderer_ = nullptr;
  std::shared_ptr<FileBrowser> fileBrowser_;
  std::shared_ptr<KeyValueStore> settingsStore_;
  CpuRenderer* cpuRenderer_ = nullptr;
  std::unique_ptr<SceneObject> root_;
  // The components the frame passes visit, in creation order: those not yet set up and those
  // whose frame passes do something. Plain widgets drop out after their first frame and
  // components that stop being live until they are live again, so a frame costs what the
  // screen's moving parts cost, however many objects it holds.
  std::vector<Component*> ticking_;
  std::vector<Component*> rejoining_;
  std::vector<Component*> mergeScratch_;
  std::size_t componentCount_ = 0;
  std::uint64_t nextCreationOrder_ = 1;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> calls_;
  std::vector<std::shared_ptr<FrameHookEntry>> hooks_;
  std::vector<std::shared_ptr<FrameHookEntry>> dueHooks_;
  std::vector<SceneObject*> destroyQueue_;
  bool inFrame_ = false;
  Routine::Handle resuming_ = nullptr;
  bool killResuming_ = false;
  std::uint64_t nextCallId_ = 1;
};

}  // namespace orbitone
