// Cost of serving control requests in process: scripts send thousands of them per run.
#include <benchmark/benchmark.h>

#include "platform/control/ControlSession.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "screen/Screen.h"

namespace {

// Each benchmark sends one fixed JSON request line over and over to a session running on the real
// screen. App wires the runtime, registry, input and session together. Its members are declared in
// the order they depend on each other, so the session is destroyed before the objects it was built
// from.
struct App {
  orbitone::Runtime runtime;
  orbitone::Input input{runtime};
  orbitone::ControlRegistry registry;
  orbitone::ControlSession session{runtime, registry, &input};
  App() {
    orbitone::DevLog::instance().setEchoToStderr(false);
    orbitone::buildScreen(runtime, registry);
    session.setFrameStepper([this](double dt) { runtime.step(dt); });
  }
};

// The app is built once, outside the timed loop, so each request meets the state that earlier ones
// left.
void serve(benchmark::State& state, const char* line) {
  App app;
  for (auto _ : state) benchmark::DoNotOptimize(app.session.handleLine(line));
}

void BM_CallOperation(benchmark::State& state) {
  serve(state, R"({"cmd":"call","target":"Demo","op":"Add","args":[1],"id":1})");
}
void BM_GetField(benchmark::State& state) {
  serve(state, R"({"cmd":"get","target":"Demo","field":"_title"})");
}
void BM_Tree(benchmark::State& state) {
  serve(state, R"({"cmd":"tree"})");
}
void BM_StepOneFrame(benchmark::State& state) {
  serve(state, R"({"cmd":"step","frames":1})");
}

BENCHMARK(BM_CallOperation);
BENCHMARK(BM_GetField);
BENCHMARK(BM_Tree);
BENCHMARK(BM_StepOneFrame);

}  // namespace
