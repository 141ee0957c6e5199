#pragma once
// Files dragged over the window before they are dropped, as the desktop's drag-and-drop
// messages tell it: a source enters, moves over the window, and leaves or drops. Only the
// source that entered can end the hover, so a stray message from another one changes nothing.
// A pointer motion of the window's own also ends it: while a drag is over the window the
// source holds the pointer, so the window sees no motion of its own until the drag is over
// (a source that died without leaving would otherwise keep the drop target up for good).
#include <glm/glm.hpp>

namespace orbitone {

class DragHover {
 public:
  using Source = unsigned long;

  // `offersFiles`: the drag carries file names (or might: a source with many kinds lists them
  // elsewhere); any other drag is no drop for the player and shows nothing.
  void enter(Source source, bool offersFiles);
  // Where the pointer is, in the screen's coordinates.
  void position(Source source, glm::ivec2 at);
  void leave(Source source);
  void drop(Source source);
  // The drop arrived through the window's own drop events.
  void dropped() { clear(); }
  void pointerMoved() { clear(); }

  bool hovering() const { return source_ != 0 && files_; }
  // The last position the source gave, if any.
  bool hasPosition() const { return hasPosition_; }
  glm::ivec2 at() const { return at_; }

 private:
  void clear();

  Source source_ = 0;
  bool files_ = false;
  bool hasPosition_ = false;
  glm::ivec2 at_{0};
};

}  // namespace orbitone
