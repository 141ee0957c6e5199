#include "app/HeadlessApp.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <string>

#include "app/HeadlessServices.h"
#include "desktop/ScriptCommands.h"
#include "desktop/ScriptRemote.h"
#include "platform/audio/AudioEngine.h"
#include "platform/control/ControlLineReader.h"
#include "platform/control/ControlObservers.h"
#include "platform/control/ControlSession.h"
#include "platform/control/ControlSocket.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsContext.h"
#include "screen/AppCore.h"
#include "screen/PlayerEvents.h"
#include "screen/ScreenQuit.h"

namespace orbitone {

int runHeadless(const AppOptions& options, std::istream& requests, std::ostream& answers) {
  // Snapshots and recordings draw through a surfaceless context; without one they say so.
  std::unique_ptr<GraphicsContext> graphics = GraphicsContext::createHeadless();
  if (!graphics) logError("No headless GL context: snapshots and video are not available");
  AppCore::Options core;
  core.audio.device = AudioEngine::Device::Headless;
  core.graphics = graphics.get();
  // The loopback mixer renders exactly each frame's dt at the end of the frame.
  AppCore app(core);
  Runtime& runtime = app.runtime();
  Input& input = app.input();

  ControlSession session(runtime, app.registry(), &input);
  HeadlessServices services(app);
  services.install(session);
  ScriptRemote remote(*app.screen().script, {});
  installScriptCommands(session, remote, *app.screen().script);
  // Change events and the app's own events, checked once a frame: during a "step", before its
  // answer.
  ControlObservers observers(app.registry(), PlayerEvents::names());
  PlayerEvents events(app.screen(), observers);
  // The back key quits once its frame has run, as on a device.
  const FrameHook backKey = runtime.addHook(FramePhase::EndOfFrame, [&input, &observers, &events] {
    events.check();
    observers.check();
    if (input.keyDown(Key::Escape)) AppLifecycle::requestQuit();
  });
  // The screen loads on its first frame (start-up reads the playlists), before any request.
  runtime.step();
  // The mixer (and later the renderer) hang on the runtime's frame phases, so one runtime step
  // is one frame of pictures and exactly dt seconds of sound.
  session.setFrameStepper([&runtime](double dt) { runtime.step(dt); });

  if (!options.controlSocket.empty()) {
    ControlSocket socket;
    if (std::string why = socket.open(options.controlSocket); !why.empty()) {
      std::fprintf(stderr, "orbitone: %s\n", why.c_str());
      return 1;
    }
    observers.install(
        session, [&socket] { return socket.servingClient(); },
        [&socket](std::uint64_t client, const std::string& line) {
          return socket.sendTo(client, line);
        },
        [&socket](std::uint64_t client) { socket.holdOpen(client); });
    const ControlSocket::LineHandler serve = [&session](std::string_view line) {
      return session.serveLine(line);
    };
    while (!session.quitRequested() && !AppLifecycle::quitRequested()) socket.pump(serve, 250);
    finishRecordingsBeforeQuit(app.screen(), runtime);
    return 0;
  }

  // Standard input is one client; its events go out on standard output between the answers.
  observers.install(
      session, [] { return std::uint64_t{1}; },
      [&answers](std::uint64_t, const std::string& line) {
        answers << line << '\n' << std::flush;
        return true;
      });
  ControlLineReader reader(requests, ControlSession::kMaxLineBytes);
  std::string line;
  while (!session.quitRequested()) {
    const ControlLineReader::Result read = reader.next(line);
    if (read == ControlLineReader::Result::End) break;
    if (read == ControlLineReader::Result::TooLong) {
      answers << ControlSession::lineTooLongAnswer() << '\n' << std::flush;
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    answers << session.handleLine(line) << '\n' << std::flush;
  }
  finishRecordingsBeforeQuit(app.screen(), runtime);
  return 0;
}

}  // namespace orbitone
