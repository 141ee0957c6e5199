#include "platform/input/XdndMessages.h"

namespace orbitone {

namespace {

unsigned long word(long value) {
  // The words are 32 bits on the wire; Xlib hands them over sign-extended in a long.
  return static_cast<unsigned long>(value) & 0xffffffffUL;
}

}  // namespace

XdndMessage decodeXdnd(unsigned long type, int format, const long (&data)[5],
                       const XdndAtoms& atoms) {
  XdndMessage m;
  if (format != 32 || type == 0) return m;
  m.source = word(data[0]);
  if (type == atoms.enter) {
    m.kind = XdndKind::Enter;
    // Bit 0: the source offers more than three kinds and lists them in a property of its
    // window; the drop itself tells then, so the target shows.
    const bool moreKinds = (word(data[1]) & 1UL) != 0;
    m.offersFiles = moreKinds;
    for (int i = 2; i < 5 && !m.offersFiles; ++i)
      m.offersFiles = atoms.uriList != 0 && word(data[i]) == atoms.uriList;
  } else if (type == atoms.position) {
    m.kind = XdndKind::Position;
    const unsigned long xy = word(data[2]);
    m.at = {static_cast<int>((xy >> 16) & 0xffffUL), static_cast<int>(xy & 0xffffUL)};
  } else if (type == atoms.leave) {
    m.kind = XdndKind::Leave;
  } else if (type == atoms.drop) {
    m.kind = XdndKind::Drop;
  } else {
    m.source = 0;
  }
  return m;
}

void applyXdnd(const XdndMessage& message, DragHover& hover) {
  switch (message.kind) {
    case XdndKind::Enter:
      hover.enter(message.source, message.offersFiles);
      break;
    case XdndKind::Position:
      hover.position(message.source, message.at);
      break;
    case XdndKind::Leave:
      hover.leave(message.source);
      break;
    case XdndKind::Drop:
      hover.drop(message.source);
      break;
    case XdndKind::None:
      break;
  }
}

}  // namespace orbitone
