// The control interface's request parser and dispatcher: any line, as a script or a socket
// client may send it. Every answer must be well formed and the session must go on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ControlFuzzTargets.h"
#include "platform/core/AppLifecycle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbitone;
  static fuzz::ControlWorld* world = new fuzz::ControlWorld();
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (!fuzz::answerIsWellFormed(world->session.handleLine(line))) __builtin_trap();
  if (!fuzz::answerIsWellFormed(world->session.handleLine(R"({"cmd":"list"})"))) __builtin_trap();
  AppLifecycle::resetQuit();
  return 0;
}
