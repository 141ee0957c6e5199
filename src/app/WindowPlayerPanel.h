#pragma once
// The overlay's layout of the player: the song list, transport, progress and times, the song
// playing, the load indicator and progress, "Add music", and the transient message line. A thin
// view: every value comes from the player's widgets each frame and every action goes to them.
#include <functional>
#include <string>

#include "platform/core/Log.h"

namespace orbitone {

class Button;
class Runtime;
class Script;

class WindowPlayerPanel {
 public:
  // Finds the player's buttons on the screen once; a missing one is simply not drawn.
  WindowPlayerPanel(Runtime& runtime, Script& script);

  Button* addButton() const { return add_; }
  // Drawn beside "Add music": the other ways to import.
  std::function<void()> importButtons;

  // `choosing`: the file chooser is open. `notice`: the message to show, or nullptr.
  void draw(bool choosing, const std::string* notice, LogLevel noticeLevel);

 private:
  void drawTransport();
  void drawClearWithConfirmation();
  void drawSongList();
  void drawNotice(const std::string& notice, LogLevel level);

  Script& script_;
  Button* play_ = nullptr;
  Button* next_ = nullptr;
  Button* previous_ = nullptr;
  Button* repeat_ = nullptr;
  Button* add_ = nullptr;
  Button* delete_ = nullptr;
  Button* clear_ = nullptr;
};

}  // namespace orbitone
