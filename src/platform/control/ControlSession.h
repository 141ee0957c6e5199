#pragma once
// The control interface's protocol: one JSON request per line in, one JSON answer per line out.
// Every answer carries "ok" (and "error" when false) and echoes the request's "id". A request
// that cannot be served answers an error and the session goes on. See docs/control.md.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlReply.h"

namespace orbitone {

class Input;
class Runtime;

class ControlSession {
 public:
  // `input` receives the key, axis and touch commands; without one they answer an error.
  ControlSession(Runtime& runtime, ControlRegistry& registry, Input* input = nullptr);

  // One request line in, one answer line out (without the newline). The answer is valid UTF-8
  // whatever bytes came in. A line over kMaxLineBytes, or nested deeper than kMaxDepth, is
  // refused before it is parsed.
  std::string handleLine(std::string_view line);
  // The same, for a server with several clients: a "step" comes back as its rest, to be run a
  // slice at a time (see ControlReply); everything else is answered at once.
  ControlReply serveLine(std::string_view line);
  // The answer to a line that was longer than kMaxLineBytes and so was not kept.
  static std::string lineTooLongAnswer();
  Json handle(const Json& request);

  // Runs one frame of `dt` seconds, with its audio. Set by headless runs; until then "step"
  // answers "not available".
  using FrameStepper = std::function<void(double dt)>;
  void setFrameStepper(FrameStepper stepper) { stepper_ = std::move(stepper); }
  // Called with each "step" answer once its frames have run, to add what those frames caused
  // elsewhere (a capture whose writes failed).
  using StepObserver = std::function<void(Json& answer)>;
  void setStepObserver(StepObserver observer) { stepObserver_ = std::move(observer); }

  // Commands served by other parts of the app ("snapshot", "capture"). The handler returns the
  // answer's extra fields (an object, or null) or throws ControlError. Until set, the command
  // answers "not available".
  using CommandHandler = std::function<Json(const Json& request)>;
  void setCommandHandler(const std::string& cmd, CommandHandler handler);

  // A "quit" was served, or something in the app asked to quit.
  bool quitRequested() const;

  // The most frames one "step" may ask for, so a typo cannot hang the app for hours.
  static constexpr long long kMaxStepFrames = 1'000'000;
  // The longest request line, and the deepest nesting of arrays and objects in one: enough
  // for any real request, small enough that no request can exhaust memory or the stack.
  static constexpr std::size_t kMaxLineBytes = 16u << 20;
  static constexpr int kMaxDepth = 64;

 private:
  Json dispatch(const std::string& cmd, const Json& request);
  Json list() const;
  Json call(const Json& request);
  Json get(const Json& request) const;
  Json tree(const Json& request) const;
  Json press(const Json& request);
  Json slide(const Json& request);
  Json key(const Json& request);
  Json axis(const Json& request);
  Json touch(const Json& request);
  struct StepRun {
    long long frames = 0;
    double dt = 0.0;
    long long done = 0;
  };
  StepRun startStep(const Json& request) const;
  // Runs frames until the step is done (true) or `until` has passed.
  bool runStep(StepRun& run, ControlReply::Clock::time_point until);
  Json stepAnswer(const StepRun& run);
  Json step(const Json& request);
  // Parses a request line; an empty string, or the refusal to answer with.
  static std::string parseLine(std::string_view line, Json& request);
  Json log(const Json& request) const;
  Json quit();
  Json handled(const std::string& cmd, const Json& request);
  Input& requireInput(const std::string& cmd);

  Runtime& runtime_;
  ControlRegistry& registry_;
  Input* input_;
  FrameStepper stepper_;
  StepObserver stepObserver_;
  std::vector<std::pair<std::string, CommandHandler>> handlers_;
  bool quit_ = false;
};

}  // namespace orbitone
