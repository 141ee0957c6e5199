#pragma once
// The desktop's drag-and-drop client messages on X11, read into what they mean for a
// DragHover. Kept apart from Xlib: the message's type and its five 32-bit words are all it
// needs, and the atoms are looked up once by whoever holds the display.
#include <glm/glm.hpp>

#include "platform/input/DragHover.h"

namespace orbitone {

// The atoms of the messages and of the one kind of data the player takes.
struct XdndAtoms {
  unsigned long enter = 0;
  unsigned long position = 0;
  unsigned long leave = 0;
  unsigned long drop = 0;
  unsigned long uriList = 0;  // "text/uri-list": file names
};

enum class XdndKind { None, Enter, Position, Leave, Drop };

struct XdndMessage {
  XdndKind kind = XdndKind::None;
  unsigned long source = 0;  // the source's window
  bool offersFiles = false;  // an enter whose data may be file names
  glm::ivec2 at{0};          // a position's pointer, in the screen's coordinates
};

// `format` is the message's word size in bits (32 for these messages); anything else, or a
// type that is none of the four, reads as None.
XdndMessage decodeXdnd(unsigned long type, int format, const long (&data)[5],
                       const XdndAtoms& atoms);

// What the message does to the hover.
void applyXdnd(const XdndMessage& message, DragHover& hover);

}  // namespace orbitone
