#include "app/RemoteCommand.h"

#include <cstdio>
#include <string>

#include "desktop/ScriptCommands.h"
#include "platform/control/ControlClient.h"

namespace orbitone {

namespace {

// A window serves its socket once a frame and a headless run between requests; ten seconds is
// ample for either, and short enough that a stuck player does not hang a script.
constexpr int kAnswerTimeoutMs = 10000;

}  // namespace

int runRemote(const AppOptions& options) {
  Json request;
  try {
    request = scriptCommandRequest(options.remote);
  } catch (const ControlError& e) {
    std::fprintf(stderr, "orbitone: %s\n", e.what());
    return 2;
  }
  const std::string path =
      options.controlSocket.empty() ? defaultControlSocketPath() : options.controlSocket;
  if (path.empty()) {
    std::fprintf(stderr,
                 "orbitone: XDG_RUNTIME_DIR is not set, so there is no player's socket to "
                 "find; name it with --control-socket PATH --remote ...\n");
    return 1;
  }
  std::string why;
  const std::optional<std::string> line =
      askControlSocket(path, request.dump(), kAnswerTimeoutMs, &why);
  if (!line) {
    std::fprintf(stderr, "orbitone: %s\n", why.c_str());
    return 1;
  }
  Json answer = Json::parse(*line, nullptr, false);
  if (!answer.is_object()) {
    std::fprintf(stderr, "orbitone: the player answered something else: %s\n", line->c_str());
    return 1;
  }
  if (!answer.value("ok", false)) {
    std::fprintf(stderr, "orbitone: %s\n", answer.value("error", std::string("refused")).c_str());
    return 1;
  }
  answer.erase("ok");
  if (!answer.empty()) std::printf("%s\n", answer.dump().c_str());
  return 0;
}

}  // namespace orbitone
