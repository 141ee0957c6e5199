#pragma once
// A small world for the control protocol: a runtime with a button and a slider, input, and a
// target whose operations take every kind of argument, with a reference kind of its own.
#include <memory>

#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlSession.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace orbitone::fuzz {

struct ControlWorld {
  ControlWorld();
  Runtime runtime;
  Input input{runtime};
  ControlRegistry registry;
  ControlSession session{runtime, registry, &input};
  int counter = 0;
  long long steps = 0;
};

// Checks what every answer must be: one line of valid JSON (so valid UTF-8), an object with a
// boolean "ok", an "error" text when it is false. Returns false otherwise.
bool answerIsWellFormed(const std::string& answer);

}  // namespace orbitone::fuzz
