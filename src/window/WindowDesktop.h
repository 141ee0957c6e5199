#pragma once
// The window as a citizen of the desktop: the media-player service on the session bus (media
// keys, the sound menu, files handed over by a second start) and the control socket scripts
// drive the running window through. Both are served on the main thread, once a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbitone {

class BusConnection;
class DataFolderLock;
class ControlRegistry;
class ControlSession;
class ControlObservers;
class ControlSocket;
class Input;
class MprisService;
class PlayerEvents;
struct ScreenParts;
class Runtime;
class Script;
class ScriptRemote;
class Slider;

class WindowDesktop {
 public:
  struct Hooks {
    // Adds files or folders, saves the list, plays the first; false when none held music.
    std::function<bool(const std::vector<std::string>& paths)> open;
    std::function<void()> raise;
    std::function<void()> quit;
    Slider* volumeSlider = nullptr;  // follows a volume set over the bus
  };

  WindowDesktop(Script& script, Hooks hooks);
  ~WindowDesktop();
  WindowDesktop(const WindowDesktop&) = delete;
  WindowDesktop& operator=(const WindowDesktop&) = delete;

  // Serves control requests on `path`. Returns an empty string, or why it could not.
  std::string serveControl(const std::string& path, Runtime& runtime, ControlRegistry& registry,
                           Input& input, ScreenParts& parts);

  // Once a frame, between frames, where a user's click would act.
  void frame(double dtSeconds);

  bool onBus() const { return service_ != nullptr; }

 private:
  Script& script_;
  std::unique_ptr<BusConnection> bus_;
  std::unique_ptr<ScriptRemote> remote_;
  std::unique_ptr<MprisService> service_;
  std::unique_ptr<ControlSession> session_;
  std::unique_ptr<ControlSocket> socket_;
  std::unique_ptr<ControlObservers> observers_;
  std::unique_ptr<PlayerEvents> events_;
};

// Before a window opens: when a player already runs on this desktop, hands it the files and
// returns true (this start then has nothing more to do). False when none runs or it refused.
bool handToRunningPlayer(const std::vector<std::string>& paths, std::string* why = nullptr);

// Before a window opens, whether this start is the one to run. The data folder's lock is taken
// first, so of two starts at the same moment exactly one runs; the other hands its files to it
// (waiting for it to come up on the bus), or brings it to the front when it has none. Returns
// -1 with the lock in `lock` to go on, or the exit code this start ends with, said on the
// terminal.
int settleWindowStart(const std::vector<std::string>& openPaths,
                      std::unique_ptr<DataFolderLock>& lock);

}  // namespace orbitone
