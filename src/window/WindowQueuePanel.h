#pragma once
// The overlay's layout of the clip queue player: the clip playing, its times and duration bar,
// transport, the volume row and its panels, the clip list with a play and a remove button per
// clip, "Add the current song", and the queue player's recordings with their share and save
// buttons. A thin view over the queue's widgets, as the player's panel is over the player's.
namespace orbitone {

class Runtime;
struct ScreenParts;

class WindowQueuePanel {
 public:
  WindowQueuePanel(Runtime& runtime, ScreenParts& parts);
  // Inside the playlist page's panel, in the room the song list would take.
  void draw();

 private:
  void drawList();
  void drawRecording();

  Runtime& runtime_;
  ScreenParts& parts_;
  const void* scrolledTo_ = nullptr;
};

}  // namespace orbitone
