#pragma once
// The main player as the desktop's media controls see it: the song list's current song, the
// positional source's state, and the transport operations the screen's buttons call.
#include <functional>
#include <string>
#include <vector>

#include "desktop/RemotePlayer.h"

namespace orbitone {

class Script;

class ScriptRemote : public RemotePlayer {
 public:
  struct Hooks {
    std::function<bool(const std::vector<std::string>& paths)> open;
    std::function<void()> raise;
    std::function<void()> quit;
  };
  ScriptRemote(Script& script, Hooks hooks);

  RemoteStatus status() const override;
  RemoteTrack track() const override;
  double positionSeconds() const override;
  double volume() const override;
  RemoteLoop loop() const override;
  bool hasSongs() const override;
  bool canGoPrevious() const override;

  void play() override;
  void pause() override;
  void stop() override;
  void next() override;
  void previous() override;
  void seekTo(double seconds) override;
  void setVolume(double volume) override;
  void setLoop(RemoteLoop loop) override;
  bool open(const std::vector<std::string>& paths) override;
  void raise() override;
  void quit() override;

 private:
  Script& script_;
  Hooks hooks_;
};

// A plain path as a file:// address, with every byte outside the unreserved set escaped.
std::string fileUrlOf(const std::string& path);

}  // namespace orbitone
