/*
 * Keeps process-wide app settings in one lazily created State and tells a handler when the
 * screen-awake wish changes.
 */
#include "platform/core/AppServices.h"

namespace orbitone {

namespace {

struct State {
  bool awake = false;
  bool background = true;
  std::function<void(bool)> handler;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void AppServices::keepScreenAwake(bool awake) {
  State& s = state();
  // Repeating the current value doesn't call the handler again.
  if (s.awake == awake) return;
  s.awake = awake;
  if (s.handler) s.handler(awake);
}

bool AppServices::screenKeptAwake() {
  return state().awake;
}

void AppServices::setScreenAwakeHandler(std::function<void(bool)> handler) {
  State& s = state();
  s.handler = std::move(handler);
  // A handler set late learns the current value at once.
  if (s.handler) s.handler(s.awake);
}

void AppServices::setRunInBackground(bool run) {
  state().background = run;
}

bool AppServices::runInBackground() {
  return state().background;
}

void AppServices::reset() {
  state() = State{};
}

}  // namespace orbitone
