#pragma once
// The main player as the desktop's media controls see it: the song list's current song, the
// positional source's state, and the transport operations the screen's buttons call.
#include <functional>
#include <string>
#include <vector>

#include "desktop/RemotePlayer.h"

namespace orbitone {

class Script;
class Slider;

class ScriptRemote : public RemotePlayer {
 public:
  struct Hooks {
    std::function<bool(const std::vector<std::string>& paths)> open;
    std::function<void()> raise;
    std::function<void()> quit;
    // The window's volume slider, moved with a volume set from outside; null: none.
    Slider* volumeSlider = nullptr;
  };
  ScriptRemote(Script& script, Hooks hooks);

  RemoteStatus status() const override;
  RemoteTrack track() const override;
  double positionSeconds() const override;
  double volume() const override;
  RemoteLoop loop() const override;
  bool hasSongs() const override;
  bool canGoPrevious() const override;
  bool shuffle() const override;

  void play() override;
  void pause() override;
  void stop() override;
  void next() override;
  void previous() override;
  void seekTo(double seconds) override;
  void setVolume(double volume) override;
  void setLoop(RemoteLoop loop) override;
  void setShuffle(bool on) override;
  bool open(const std::vector<std::string>& paths) override;
  void raise() override;
  void quit() override;

 private:
  Script& script_;
  Hooks hooks_;
  // Set by stop(): the player has no stopped state of its own, so a stop is a pause at the
  // start that the desktop is told is "Stopped" until anything plays or moves again.
  bool stopped_ = false;
};

// A plain path as a file:// address, with every byte outside the unreserved set escaped.
std::string fileUrlOf(const std::string& path);

}  // namespace orbitone
