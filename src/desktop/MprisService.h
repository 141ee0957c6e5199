#pragma once
// The player on the session bus under the desktop's media-player protocol: media keys, the
// sound menu and scripts see what plays and can play, pause, skip, seek, change the volume and
// the repeat mode, and hand files to this window. It serves on the main thread: `pump` once a
// frame handles calls and announces what changed since the last frame.
#include <memory>
#include <string>
#include <vector>

#include "desktop/RemotePlayer.h"
#include "platform/bus/BusConnection.h"
#include "platform/bus/BusObject.h"

namespace orbitone {

class MprisService {
 public:
  static constexpr const char* kBusName = "org.mpris.MediaPlayer2.orbitone";
  static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
  // Our own interface beside the standard ones, for handing files to a running player.
  static constexpr const char* kOpenPath = "/org/orbitone/Orbitone";
  static constexpr const char* kOpenInterface = "org.orbitone.Orbitone1";

  // Null, with the reason, when the name is taken (another player runs) or the bus refuses.
  static std::unique_ptr<MprisService> start(BusConnection& connection, RemotePlayer& player,
                                             std::string* why = nullptr);
  ~MprisService();
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  // Handles what arrived and announces changes. `dtSeconds` is the time since the last pump,
  // so a position that moved more than playing explains is announced as a seek.
  void pump(double dtSeconds);

  // Hands files or folders to the player that holds the name; false (with the reason) when none
  // answers or it found no music in them.
  static bool sendToRunning(BusConnection& connection, const std::vector<std::string>& paths,
                            std::string* why = nullptr);
  // True when some connection holds the player's name.
  static bool isRunning(BusConnection& connection);
  // Asks the player that holds the name to show its window; false when none answers.
  static bool raiseRunning(BusConnection& connection);

 private:
  struct Snapshot {
    RemoteStatus status = RemoteStatus::Stopped;
    RemoteTrack track;
    double volume = 0.0;
    RemoteLoop loop = RemoteLoop::Playlist;
    bool hasSongs = false;
    bool canGoPrevious = false;
    bool shuffle = false;
  };

  MprisService(BusConnection& connection, RemotePlayer& player);
  Snapshot snapshot() const;
  void seekedTo(double seconds);

  BusConnection& connection_;
  RemotePlayer& player_;
  std::unique_ptr<BusObject> root_;
  std::unique_ptr<BusObject> playerObject_;
  std::unique_ptr<BusObject> opener_;
  Snapshot last_;
  double lastPosition_ = 0.0;
};

}  // namespace orbitone
