#pragma once
// The shipped screen with its shell, on a stepped clock with the headless mixer and an input,
// its data folders in a fresh temporary folder.
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/storage/DataFolders.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "support/TempDir.h"

namespace orbitone::test {

struct ShellScreen {
  // `dataDir`: a data folder that outlives this screen (a second start of the app).
  explicit ShellScreen(const std::string& dataDir = {})
      : engine(AudioEngine::create()), input(runtime) {
    if (!dataDir.empty()) DataFolders::setDataDir(dataDir);
    AppLifecycle::resetQuit();
    AppServices::reset();
    engine->attach(runtime);
    parts = buildScreen(runtime, registry);
    runtime.step();
  }
  ~ShellScreen() {
    AppLifecycle::resetQuit();
    AppServices::reset();
  }
  // Lines the developer log got since `since`, joined; and how many contain `text`.
  static int countLines(std::size_t since, const std::string& text) {
    int n = 0;
    for (const LogLine& l : DevLog::instance().linesSince(since))
      if (l.text == text) ++n;
    return n;
  }

  DataDirScope data;  // first, so the screen is built on it
  std::shared_ptr<AudioEngine> engine;
  Runtime runtime;
  Input input;
  ControlRegistry registry;
  ScreenParts parts;
  ShellParts& shell() { return parts.shell; }
  Script& script() { return *parts.script; }
};

}  // namespace orbitone::test
