/*
 * Takes one JSON request line and gives back one JSON answer line, turning bad input into an error
 * answer instead of an exception. A line passes size and depth limits, is parsed, and goes to the
 * function for its command, which works on the registry, the scene objects, the input or the frame
 * stepper. Both entry points share that path, except that serveLine hands a step back as resumable
 * work while handleLine runs it to its end. The handler table, the stepper and its observer are
 * plugged in from outside, and until a handler or the stepper is set, its command answers an
 * error.
 */
#include "platform/control/ControlSession.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace orbitone {

namespace {

// The pointer leads into `request` and lasts only as long as it does. A present member holding
// JSON null gives a non-null pointer, so callers can tell it from a missing one. On a value that
// is not an object, find gives end(), hence null.
const Json* member(const Json& request, const char* name) {
  auto it = request.find(name);
  return it == request.end() ? nullptr : &*it;
}

std::string requireString(const Json& request, const char* name) {
  const Json* v = member(request, name);
  if (!v) throw ControlError(std::string("missing \"") + name + "\"");
  if (!v->is_string()) throw ControlError(std::string("\"") + name + "\" must be a string");
  return v->get<std::string>();
}

double requireNumber(const Json& request, const char* name) {
  const Json* v = member(request, name);
  if (!v) throw ControlError(std::string("missing \"") + name + "\"");
  if (!v->is_number()) throw ControlError(std::string("\"") + name + "\" must be a number");
  double d = v->get<double>();
  // Parsed text cannot hold an infinity, but `handle` also takes Json values built in code, which
  // can.
  if (!std::isfinite(d)) throw ControlError(std::string("\"") + name + "\" must be finite");
  return d;
}

long long optionalInteger(const Json& request, const char* name, long long fallback) {
  const Json* v = member(request, name);
  if (!v) return fallback;
  // The parser stores non-negative integers as unsigned. 9223372036854775808, one above INT64_MAX,
  // would turn negative in the conversion, so it is refused before that.
  if (v->is_number_unsigned()) {
    if (v->get<unsigned long long>() > static_cast<unsigned long long>(INT64_MAX))
      throw ControlError(std::string("\"") + name + "\" is too large");
    return static_cast<long long>(v->get<unsigned long long>());
  }
  // A number written with a fraction or exponent is stored as floating point, so 2.0 is refused
  // here although its value is whole.
  if (!v->is_number_integer())
    throw ControlError(std::string("\"") + name + "\" must be an integer");
  return v->get<long long>();
}

// Deepest nesting of arrays and objects outside strings; stops counting past `limit`.
int nestingDepth(std::string_view line, int limit) {
  // `{"a":[1]}` gives 2, while `"[["` gives 0 because brackets inside strings do not count. A
  // stray closing bracket takes `depth` below zero and spoils the count after it, but the parser
  // stops at that same bracket, so the deeper part is never built.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : line) {
    if (inString) {
      // The character after a backslash is skipped whatever it is; otherwise the quote in `\"`
      // would seem to end the string and the brackets after it would be counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Answers echo request text (names, parse errors quoting the bytes read): bytes that are not
// UTF-8 become U+FFFD instead of ending the session.
std::string encode(const Json& answer) {
  // Indent -1 keeps the whole answer on one line, and line breaks inside strings are written as
  // escapes, so an answer cannot break the one-line-per-answer protocol.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Used where no request has been parsed yet, so there is no "id" to echo.
std::string refusal(const std::string& error) {
  return encode(Json{{"ok", false}, {"error", error}});
}

Json ok(Json fields = Json::object()) {
  if (fields.is_null()) fields = Json::object();
  // Written last, so it replaces an "ok" that a command handler put among its own fields.
  fields["ok"] = true;
  return fields;
}

}  // namespace

ControlSession::ControlSession(Runtime& runtime, ControlRegistry& registry, Input* input)
    : runtime_(runtime), registry_(registry), input_(input) {
  // Empty entries make these two names known: `handled` then answers "not available" for them
  // rather than "unknown command".
  handlers_.emplace_back("snapshot", nullptr);
  handlers_.emplace_back("capture", nullptr);
}

// Replaces the entry in place, so a name appears in the table at most once. The built-in names are
// tested first in `dispatch`, so a handler set for one of them, such as "list", is not reached.
void ControlSession::setCommandHandler(const std::string& cmd, CommandHandler handler) {
  for (auto& [name, h] : handlers_) {
    if (name == cmd) {
      h = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(cmd, std::move(handler));
}

bool ControlSession::quitRequested() const {
  return quit_ || AppLifecycle::quitRequested();
}

std::string ControlSession::lineTooLongAnswer() {
  return refusal("request line is longer than 16 MB");
}

std::string ControlSession::parseLine(std::string_view line, Json& request) {
  // The cheap length check comes first, then the depth scan, and only then the parser, which
  // allocates for what it reads.
  if (line.size() > kMaxLineBytes) return lineTooLongAnswer();
  // Reading, echoing and freeing a value recurse over its depth.
  if (nestingDepth(line, kMaxDepth) > kMaxDepth)
    return refusal("request is nested deeper than " + std::to_string(kMaxDepth) + " levels");
  try {
    request = Json::parse(line.begin(), line.end());
  } catch (const Json::exception& e) {
    // Not only parse errors: a number too large for a double is out_of_range.
    return refusal(std::string("malformed request: ") + e.what());
  }
  return "";
}

std::string ControlSession::handleLine(std::string_view line) {
  Json request;
  if (std::string refused = parseLine(line, request); !refused.empty()) return refused;
  return encode(handle(request));
}

ControlReply ControlSession::serveLine(std::string_view line) {
  Json request;
  if (std::string refused = parseLine(line, request); !refused.empty()) return refused;
  const Json* cmd = request.is_object() ? member(request, "cmd") : nullptr;
  // Without a stepper a step also goes through `handle`, where `startStep` throws the "not
  // available" error.
  if (!cmd || *cmd != "step" || !stepper_) return encode(handle(request));
  const Json* idMember = member(request, "id");
  // Copied, because `request` ends with this function while the rest of the step may run much
  // later. A separate flag records whether there was an "id", so an explicit null is still echoed.
  const Json id = idMember ? *idMember : Json();
  StepRun run;
  try {
    run = startStep(request);
  } catch (const ControlError& e) {
    Json refused = {{"ok", false}, {"error", e.what()}};
    if (idMember) refused["id"] = id;
    return encode(refused);
  }
  // The closure is mutable because its own copy of `run` carries the count of finished frames from
  // one slice to the next. It also holds `this`, so the session must outlive any rest it has
  // handed out.
  return ControlReply::later(
      [this, run, id, hasId = idMember != nullptr](ControlReply::Clock::time_point until) mutable {
        Json answer;
        try {
          // The empty string tells the server to call again. An exception from a frame gives a
          // non-empty answer instead, which ends the step.
          if (!runStep(run, until)) return std::string();
          answer = stepAnswer(run);
        } catch (const std::exception& e) {
          answer = {{"ok", false}, {"error", std::string("failed: ") + e.what()}};
        }
        if (hasId) answer["id"] = id;
        return encode(answer);
      });
}

// A ControlError's text goes out as it stands; other exceptions get the prefix "failed: ".
Json ControlSession::handle(const Json& request) {
  Json answer;
  const Json* id = nullptr;
  try {
    if (!request.is_object()) throw ControlError("a request must be a JSON object");
    // Taken before the dispatch, so that an error thrown by the command still carries the "id". A
    // request that is no object has none to echo.
    id = member(request, "id");
    answer = dispatch(requireString(request, "cmd"), request);
  } catch (const ControlError& e) {
    answer = {{"ok", false}, {"error", e.what()}};
  } catch (const std::exception& e) {
    answer = {{"ok", false}, {"error", std::string("failed: ") + e.what()}};
  }
  if (id) answer["id"] = *id;
  return answer;
}

Json ControlSession::dispatch(const std::string& cmd, const Json& request) {
  if (cmd == "list") return list();
  if (cmd == "call") return call(request);
  if (cmd == "get") return get(request);
  if (cmd == "tree") return tree(request);
  if (cmd == "press") return press(request);
  if (cmd == "slide") return slide(request);
  if (cmd == "key") return key(request);
  if (cmd == "axis") return axis(request);
  if (cmd == "touch") return touch(request);
  if (cmd == "step") return step(request);
  if (cmd == "log") return log(request);
  if (cmd == "quit") return quit();
  return handled(cmd, request);
}

Json ControlSession::list() const {
  return ok({{"targets", registry_.list()}});
}

Json ControlSession::call(const Json& request) {
  std::string target = requireString(request, "target");
  std::string op = requireString(request, "op");
  const Json* args = member(request, "args");
  // Missing "args" count as an empty list, as for an operation without arguments.
  Json none = Json::array();
  return ok({{"result", registry_.call(target, op, args ? *args : none)}});
}

Json ControlSession::get(const Json& request) const {
  // "path" counts only when "target" is absent; with both present the registry is read and "field"
  // is required.
  if (!member(request, "target") && member(request, "path")) {
    std::string path = requireString(request, "path");
    SceneObject* object = runtime_.find(path);
    if (!object) throw ControlError("no object at " + path);
    return ok({{"value", objectState(object)}});
  }
  return ok({{"value",
              registry_.get(requireString(request, "target"), requireString(request, "field"))}});
}

Json ControlSession::tree(const Json& request) const {
  std::string path = member(request, "path") ? requireString(request, "path") : "/";
  SceneObject* object = runtime_.find(path);
  if (!object) throw ControlError("no object at " + path);
  return ok({{"tree", objectTree(*object)}});
}

Json ControlSession::press(const Json& request) {
  std::string path = requireString(request, "path");
  SceneObject* object = runtime_.find(path);
  if (!object) throw ControlError("no object at " + path);
  auto* button = object->component<Button>();
  if (!button) throw ControlError("no button at " + path);
  // A hidden or unusable button ignores the click, as it would a user's.
  return ok({{"result", button->click()}});
}

Json ControlSession::slide(const Json& request) {
  std::string path = requireString(request, "path");
  float value = static_cast<float>(requireNumber(request, "value"));
  SceneObject* object = runtime_.find(path);
  if (!object) throw ControlError("no object at " + path);
  auto* slider = object->component<Slider>();
  if (!slider) throw ControlError("no slider at " + path);
  // An unusable slider is no error: the answer has "ok" true, "result" false and the value left as
  // it was. After a move, the value is read back from the slider rather than echoed from the
  // request.
  bool usable = slider->interactable() && slider->isLive();
  if (usable) slider->slideTo(value);
  return ok({{"result", usable}, {"value", slider->value()}});
}

Input& ControlSession::requireInput(const std::string& cmd) {
  if (!input_) throw ControlError(cmd + " is not available");
  return *input_;
}

Json ControlSession::key(const Json& request) {
  // Asked for first, so a session without input says so before it looks at any argument. The event
  // itself is sent last, once the key name has been recognised.
  Input& input = requireInput("key");
  std::string name = requireString(request, "key");
  auto key = keyFromName(name);
  if (!key) throw ControlError("unknown key: " + name);
  std::string state = member(request, "state") ? requireString(request, "state") : "tap";
  if (state == "tap")
    input.tapKey(*key);
  else if (state == "down")
    input.pressKey(*key);
  else if (state == "up")
    input.releaseKey(*key);
  else
    throw ControlError("\"state\" must be \"tap\", \"down\" or \"up\"");
  return ok();
}

Json ControlSession::axis(const Json& request) {
  Input& input = requireInput("axis");
  std::string name = requireString(request, "name");
  auto axis = Input::axisFromName(name);
  if (!axis) throw ControlError("unknown axis: " + name);
  input.setAxis(*axis, static_cast<float>(requireNumber(request, "value")));
  return ok();
}

Json ControlSession::touch(const Json& request) {
  Input& input = requireInput("touch");
  // The request's "id" doubles as the finger number and is echoed as well, so finger 2 gets an
  // answer with "id" 2. It must therefore be an integer here, while other commands echo any JSON
  // value.
  long long id = optionalInteger(request, "id", 0);
  std::string phase = requireString(request, "phase");
  glm::vec2 position{static_cast<float>(requireNumber(request, "x")),
                     static_cast<float>(requireNumber(request, "y"))};
  int finger = static_cast<int>(id);
  if (phase == "began")
    input.beginTouch(finger, position);
  else if (phase == "moved")
    input.moveTouch(finger, position);
  else if (phase == "ended" || phase == "canceled")
    input.endTouch(finger, position, phase == "canceled");
  else
    throw ControlError("\"phase\" must be \"began\", \"moved\", \"ended\" or \"canceled\"");
  return ok();
}

// Checks everything before the first frame runs, so a refused step leaves the clock alone. Zero
// frames is allowed and simply reports the current state.
ControlSession::StepRun ControlSession::startStep(const Json& request) const {
  if (!stepper_) throw ControlError("step is not available");
  StepRun run;
  run.frames = optionalInteger(request, "frames", 1);
  if (run.frames < 0 || run.frames > kMaxStepFrames)
    throw ControlError("\"frames\" must be 0.." + std::to_string(kMaxStepFrames));
  run.dt = member(request, "dt") ? requireNumber(request, "dt") : runtime_.clock().steppedDt();
  if (run.dt <= 0.0 || run.dt > 10.0)
    throw ControlError("\"dt\" must be more than 0 and at most 10");
  return run;
}

bool ControlSession::runStep(StepRun& run, ControlReply::Clock::time_point until) {
  // A frame that asks to quit (the back key) is the last one.
  while (run.done < run.frames && !quitRequested()) {
    stepper_(run.dt);
    ++run.done;
    // Tested after the frame, so each call makes progress even when `until` has already passed:
    // three frames with an expired deadline take three calls, and the third returns true.
    if (ControlReply::Clock::now() >= until) break;
  }
  return run.done >= run.frames || quitRequested();
}

Json ControlSession::step(const Json& request) {
  StepRun run = startStep(request);
  // This deadline never comes, so the call blocks until all frames have run or a quit is
  // requested.
  runStep(run, ControlReply::Clock::time_point::max());
  return stepAnswer(run);
}

Json ControlSession::stepAnswer(const StepRun& run) {
  // Reports the frames that ran, not those asked for: if the fourth of ten frames requests a quit,
  // "frames" is 4 and "quit" is true.
  const long long done = run.done;
  Json answer = ok({{"frames", done},
                    {"frame", runtime_.clock().frameCount()},
                    {"time", runtime_.clock().time()},
                    {"quit", quitRequested()}});
  // The observer gets the finished fields and may change them; the callers add "id" only
  // afterwards.
  if (stepObserver_) stepObserver_(answer);
  return answer;
}

Json ControlSession::log(const Json& request) const {
  long long since = optionalInteger(request, "since", 0);
  // The cast to std::size_t below would turn -1 into a huge position, so negatives are refused
  // first.
  if (since < 0) throw ControlError("\"since\" must not be negative");
  std::size_t next = 0;
  auto lines = DevLog::instance().linesSince(static_cast<std::size_t>(since), &next);
  Json out = Json::array();
  for (const auto& line : lines)
    out.push_back({{"level", logLevelName(line.level)}, {"text", line.text}});
  return ok({{"lines", out}, {"next", next}});
}

Json ControlSession::quit() {
  // Only sets flags, so this request still gets its answer; the loop that owns the session has to
  // check `quitRequested` and stop.
  quit_ = true;
  AppLifecycle::requestQuit();
  return ok();
}

Json ControlSession::handled(const std::string& cmd, const Json& request) {
  for (auto& [name, handler] : handlers_) {
    if (name != cmd) continue;
    if (!handler) throw ControlError(cmd + " is not available");
    if (cmd == "snapshot") requireString(request, "path");
    if (cmd == "capture") {
      // Only the JSON value true counts as a stop; with 1 or "true" the request still needs a
      // "path".
      const Json* stop = member(request, "stop");
      if (!stop || *stop != true) requireString(request, "path");
    }
    Json extra = handler(request);
    // A bare value is wrapped, so a handler returning 5 answers "result": 5. `ok` can only add its
    // field to an object.
    if (!extra.is_null() && !extra.is_object()) extra = {{"result", extra}};
    return ok(std::move(extra));
  }
  throw ControlError("unknown command: " + cmd);
}

}  // namespace orbitone
