#pragma once
// What the desktop's media controls (media keys, the sound menu, other programs) may see of
// the player and ask of it. The bus service speaks to this, not to the player's components, so
// its protocol can be tested without a screen and the player does not learn about buses.
#include <string>
#include <vector>

namespace orbitone {

enum class RemoteStatus { Stopped, Paused, Playing };
enum class RemoteLoop { Track, Playlist };

struct RemoteTrack {
  // Stable while the same song is current; empty when nothing is.
  std::string id;
  std::string title;
  std::string artist;          // empty when unknown
  std::string album;           // empty when unknown
  std::string url;             // file:// address, percent-encoded
  double lengthSeconds = 0.0;  // 0 while unknown (not loaded yet)
  std::string artUrl;          // file:// address of the cover picture; empty when none
  bool operator==(const RemoteTrack&) const = default;
};

class RemotePlayer {
 public:
  virtual ~RemotePlayer() = default;

  virtual RemoteStatus status() const = 0;
  virtual RemoteTrack track() const = 0;
  virtual double positionSeconds() const = 0;
  virtual double volume() const = 0;  // 0..1
  virtual RemoteLoop loop() const = 0;
  virtual bool hasSongs() const = 0;
  virtual bool canGoPrevious() const = 0;
  virtual bool shuffle() const = 0;

  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual void next() = 0;
  virtual void previous() = 0;
  virtual void seekTo(double seconds) = 0;
  virtual void setVolume(double volume) = 0;
  virtual void setLoop(RemoteLoop loop) = 0;
  virtual void setShuffle(bool on) = 0;
  // Adds files or folders as if dropped on the window, saves the list and plays the first one
  // added. False, with nothing added, when none of them holds music.
  virtual bool open(const std::vector<std::string>& paths) = 0;
  virtual void raise() = 0;
  virtual void quit() = 0;
};

}  // namespace orbitone
