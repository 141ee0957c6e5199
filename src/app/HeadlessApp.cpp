#include "app/HeadlessApp.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/control/ControlSession.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "screen/Screen.h"

namespace orbitone {

int runHeadless(const AppOptions&, std::istream& requests, std::ostream& answers) {
  Runtime runtime(FrameClock::Mode::Stepped);
  Input input(runtime);
  ControlRegistry registry;
  buildScreen(runtime, registry);

  ControlSession session(runtime, registry, &input);
  // The audio engine and the renderer hang themselves on the runtime's frame phases, so one
  // runtime step is one frame of pictures and exactly dt seconds of sound.
  session.setFrameStepper([&runtime](double dt) { runtime.step(dt); });

  std::string line;
  while (!session.quitRequested() && std::getline(requests, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    answers << session.handleLine(line) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace orbitone
