#include "window/WindowDesktop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "desktop/MprisService.h"
#include "desktop/ScriptCommands.h"
#include "desktop/ScriptRemote.h"
#include "import/HandOverCheck.h"
#include "platform/bus/BusConnection.h"
#include "platform/control/ControlObservers.h"
#include "platform/control/ControlSession.h"
#include "platform/control/ControlSocket.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/DataFolders.h"
#include "screen/PlayerEvents.h"

namespace orbitone {

WindowDesktop::WindowDesktop(Script& script, Hooks hooks) : script_(script) {
  remote_ = std::make_unique<ScriptRemote>(
      script, ScriptRemote::Hooks{std::move(hooks.open), std::move(hooks.raise),
                                  std::move(hooks.quit), hooks.volumeSlider});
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
  events_.reset();
  observers_.reset();
  // The service's objects before the connection they live on.
  service_.reset();
  bus_.reset();
}

std::string WindowDesktop::serveControl(const std::string& path, Runtime& runtime,
                                        ControlRegistry& registry, Input& input,
                                        ScreenParts& parts) {
  auto socket = std::make_unique<ControlSocket>();
  if (std::string why = socket->open(path); !why.empty()) return why;
  session_ = std::make_unique<ControlSession>(runtime, registry, &input);
  installScriptCommands(*session_, *remote_, script_);
  socket_ = std::move(socket);
  ControlSocket& served = *socket_;
  observers_ = std::make_unique<ControlObservers>(registry, PlayerEvents::names());
  events_ = std::make_unique<PlayerEvents>(parts, *observers_);
  observers_->install(
      *session_, [&served] { return served.servingClient(); },
      [&served](std::uint64_t client, const std::string& line) {
        return served.sendTo(client, line);
      },
      [&served](std::uint64_t client) { served.holdOpen(client); });
  return "";
}

void WindowDesktop::frame(double dtSeconds) {
  if (service_) service_->pump(dtSeconds);
  if (socket_) {
    ControlSession& session = *session_;
    socket_->pump([&session](std::string_view line) { return session.serveLine(line); }, 0);
    // Checked once a frame, after the requests a click would act with.
    events_->check();
    observers_->check();
  }
}

bool handToRunningPlayer(const std::vector<std::string>& paths, std::string* why) {
  std::unique_ptr<BusConnection> bus = BusConnection::openSession();
  if (!bus || !MprisService::isRunning(*bus)) return false;
  return MprisService::sendToRunning(*bus, paths, why);
}

namespace {

// How long a start waits for the run holding the data folder to come up on the bus: a window
// starting at the same moment claims its name only once its window is open.
constexpr auto kWaitForRunning = std::chrono::seconds(20);

// Hands what can be taken to the running player, says what was refused and why, and fails
// when nothing was taken.
int handOverChecked(BusConnection& bus, const std::vector<std::string>& openPaths) {
  const HandOverCheck check = checkHandOver(openPaths);
  if (check.taken.empty()) {
    std::fprintf(stderr, "orbitone: nothing was handed to the running player:\n");
    for (const std::string& line : check.refused) std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
  }
  std::string why;
  if (!MprisService::sendToRunning(bus, check.taken, &why)) {
    std::fprintf(stderr, "orbitone: the running player did not take them: %s\n", why.c_str());
    return 1;
  }
  const std::string report = handOverReport(check);
  std::fprintf(check.refused.empty() ? stdout : stderr, "orbitone: %s\n", report.c_str());
  return 0;
}

// The answer of a start that found another run on its data folder, or -1 when that run has
// ended meanwhile (the lock may then be taken again).
int handToHolder(const std::vector<std::string>& openPaths, const std::string& folder) {
  const auto giveUp = std::chrono::steady_clock::now() + kWaitForRunning;
  for (;;) {
    std::unique_ptr<BusConnection> bus = BusConnection::openSession();
    if (bus && MprisService::isRunning(*bus)) {
      if (openPaths.empty()) {
        MprisService::raiseRunning(*bus);
        std::printf("orbitone: the player is already running\n");
        return 0;
      }
      return handOverChecked(*bus, openPaths);
    }
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed;
    if (DataFolderLock::take(folder, std::chrono::milliseconds(0), &outcome))
      return -1;  // the other run ended: this start runs after all
    if (!bus || std::chrono::steady_clock::now() >= giveUp) {
      std::fprintf(stderr, "orbitone: the data folder %s is in use by another Orbitone%s\n",
                   folder.c_str(),
                   bus ? "" : " (and there is no session bus to hand files to it on)");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace

int settleWindowStart(const std::vector<std::string>& openPaths,
                      std::unique_ptr<DataFolderLock>& lock) {
  const std::string folder = DataFolders::persistent();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (;;) {
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed;
    std::string why;
    lock = DataFolderLock::take(folder, std::chrono::milliseconds(0), &outcome, &why);
    if (lock) {
      if (const int removed = removeAbandonedSaves(folder))
        logInfo("Removed ", removed, " file(s) left by a save that was cut short");
      break;
    }
    if (outcome == DataFolderLock::Outcome::Failed) {
      // A folder that cannot hold the lock file (read-only, say) still plays; the next step
      // says what cannot be saved.
      logWarning("The data folder cannot be locked: ", why);
      break;
    }
    if (const int code = handToHolder(openPaths, folder); code >= 0) return code;
  }
  // A player keeping another data folder may hold the name on this desktop.
  if (!openPaths.empty()) {
    std::unique_ptr<BusConnection> bus = BusConnection::openSession();
    if (bus && MprisService::isRunning(*bus)) return handOverChecked(*bus, openPaths);
  }
  return -1;
}

}  // namespace orbitone
