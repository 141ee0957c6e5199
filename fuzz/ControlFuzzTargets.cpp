/*
 * Sets up a control session over a tiny scene, and judges the answers that session gives. Handlers
 * leave their mark only in the world's own counters, so one world can serve many requests in a
 * row.
 */
#include "ControlFuzzTargets.h"

#include <string>
#include <vector>

#include "platform/control/ControlError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace orbitone::fuzz {

ControlWorld::ControlWorld() {
  SceneObject* canvas = runtime.createObject("Canvas");
  runtime.createObject("Play", canvas)->add<Button>()->addClickHandler([this] { ++counter; });
  runtime.createObject("Volume", canvas)->add<Slider>(0.0f, 1.0f, 0.5f);
  // Indexes 0 to 3 resolve to themselves; 4 or -1 is refused with a ControlError.
  registry.addReferenceKind("song", [](int index) -> std::any {
    if (index < 0 || index > 3) throw ControlError("no song " + std::to_string(index));
    return index;
  });
  ControlTarget& target = registry.addTarget("Script");
  target.addOperation("Next", [this] { ++counter; });
  target.addOperation("AddSong", [](std::string path) { return path; });
  target.addOperation("VolumeChange", [](float v) { return v * 2.0f; });
  target.addOperation("DirectivityCase", [](int i) { return i + 1; });
  target.addOperation("PitchCase", [](bool up) { return !up; });
  target.addOperation("Echo", [](Json value) { return value; });
  // Throws a plain runtime_error, not a ControlError, to exercise failures from inside an
  // operation.
  target.addOperation("Fail", [] { throw std::runtime_error("failed on purpose"); });
  target.watchField("counter", counter);
  // The lone byte E9 is not valid UTF-8, so answers carrying this field test how text is encoded.
  target.addField("names", [] { return std::vector<std::string>{"a", "caf\xe9"}; });
  registry.addTarget("AudioSource:Speaker").addField("time", [] { return 1.5f; });
  // Counted, not run: a fuzzed step may ask for a million frames.
  session.setFrameStepper([this](double) { ++steps; });
}

bool answerIsWellFormed(const std::string& answer) {
  // Checked apart from parsing, because JSON allows line breaks between tokens and the parser
  // would accept them.
  if (answer.find('\n') != std::string::npos) return false;
  Json parsed;
  try {
    parsed = Json::parse(answer);
  } catch (const Json::exception&) {
    return false;
  }
  // The order matters: the key is looked up only once the value is known to be an object.
  if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean()) return false;
  return parsed["ok"] == true || (parsed.contains("error") && parsed["error"].is_string());
}

}  // namespace orbitone::fuzz
