#pragma once
// The app's own events for clients of the control interface that observe them: "song started"
// and "song ended" (the main player's songs, with their file) and "recording finished" (either
// player's video or sound recording, with its file once written).
#include <memory>
#include <string>
#include <vector>

namespace orbitone {

class ControlObservers;
struct ScreenParts;

class PlayerEvents {
 public:
  static const std::vector<std::string>& names();

  // Both must outlive this object.
  PlayerEvents(ScreenParts& parts, ControlObservers& observers);
  ~PlayerEvents();
  PlayerEvents(const PlayerEvents&) = delete;
  PlayerEvents& operator=(const PlayerEvents&) = delete;

  // Once a frame: recordings whose file has been written since the last frame.
  void check();

 private:
  struct Recordings;
  ScreenParts& parts_;
  ControlObservers& observers_;
  std::unique_ptr<Recordings> seen_;
  // The player's handlers outlive this object; they check it is still here.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orbitone
