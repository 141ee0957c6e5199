#pragma once
// In the window, the song player and the clip queue never sound together: the one the user
// started last plays and the other pauses, so "Clip queue" no longer plays on top of a song.
// The players themselves stay independent (scripts and the control interface may run both);
// only the window applies the rule.
namespace orbitone {

class Script;
class MusicManager;

class OnePlayerAtATime {
 public:
  // After each frame's step: a player that began to sound since the last call pauses the other.
  void follow(Script* songs, MusicManager* queue);

 private:
  bool songsWereSounding_ = false;
  bool queueWasSounding_ = false;
};

bool songPlayerSounding(const Script* songs);
bool queuePlayerSounding(const MusicManager* queue);

}  // namespace orbitone
