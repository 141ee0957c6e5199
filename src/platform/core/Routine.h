#pragma once
// Routines: C++20 coroutines the runtime resumes on the main thread. A routine belongs to the
// component that started it; destroying that component's object destroys the coroutine frame,
// which releases its locals.
#include <coroutine>
#include <functional>
#include <memory>

namespace orbitone {

class Component;

// What a suspended routine waits for before the runtime resumes it.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Until };
  Kind kind = Kind::None;
  double resumeAt = 0.0;            // scaled time, for Seconds
  std::function<bool()> condition;  // for Until
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool finished = false;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Suspended at first so the runtime can attach the routine to its owner before its first steps.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};

// co_await nextFrame();
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0.0, {}};
  }
  void await_resume() const noexcept {}
};
inline NextFrameAwaiter nextFrame() {
  return {};
}

// co_await waitSeconds(2.5);  (scaled time)
struct SecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline SecondsAwaiter waitSeconds(double seconds) {
  return {seconds};
}

// co_await waitUntil([&]{ return request.done(); });  Checked once per frame.
// A condition that owns something (a lambda capturing a shared_ptr by value) must be a named
// local, not a temporary inside the co_await expression: GCC 12 destroys such temporaries one
// time too many, which frees the captured object while the routine still uses it.
//   auto finished = [result] { return result->done(); };
//   co_await waitUntil(finished);
struct UntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = {RoutineWait::Kind::Until, 0.0, std::move(condition)};
  }
  void await_resume() const noexcept {}
};
inline UntilAwaiter waitUntil(std::function<bool()> condition) {
  return {std::move(condition)};
}

}  // namespace orbitone
