#include "window/WindowDesktop.h"

#include "desktop/MprisService.h"
#include "desktop/ScriptCommands.h"
#include "desktop/ScriptRemote.h"
#include "platform/bus/BusConnection.h"
#include "platform/control/ControlSession.h"
#include "platform/control/ControlSocket.h"
#include "platform/core/Log.h"

namespace orbitone {

WindowDesktop::WindowDesktop(Script& script, Hooks hooks) : script_(script) {
  remote_ = std::make_unique<ScriptRemote>(
      script,
      ScriptRemote::Hooks{std::move(hooks.open), std::move(hooks.raise), std::move(hooks.quit)});
  std::string why;
  bus_ = BusConnection::openSession(&why);
  if (!bus_) {
    logInfo("Media keys and the sound menu are off: ", why);
    return;
  }
  service_ = MprisService::start(*bus_, *remote_, &why);
  if (!service_) {
    logInfo("Media keys and the sound menu are off: ", why);
    bus_.reset();
  }
}

WindowDesktop::~WindowDesktop() {
  // The service's objects before the connection they live on.
  service_.reset();
  bus_.reset();
}

std::string WindowDesktop::serveControl(const std::string& path, Runtime& runtime,
                                        ControlRegistry& registry, Input& input) {
  auto socket = std::make_unique<ControlSocket>();
  if (std::string why = socket->open(path); !why.empty()) return why;
  session_ = std::make_unique<ControlSession>(runtime, registry, &input);
  installScriptCommands(*session_, *remote_, script_);
  socket_ = std::move(socket);
  return "";
}

void WindowDesktop::frame(double dtSeconds) {
  if (service_) service_->pump(dtSeconds);
  if (socket_) {
    ControlSession& session = *session_;
    socket_->pump([&session](std::string_view line) { return session.serveLine(line); }, 0);
  }
}

bool handToRunningPlayer(const std::vector<std::string>& paths, std::string* why) {
  std::unique_ptr<BusConnection> bus = BusConnection::openSession();
  if (!bus || !MprisService::isRunning(*bus)) return false;
  return MprisService::sendToRunning(*bus, paths, why);
}

}  // namespace orbitone
