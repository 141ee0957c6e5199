/*
 * Holds the hover state of one drag source at a time: a new enter() replaces the previous source,
 * and calls naming a different source are ignored.
 */
#include "platform/input/DragHover.h"

namespace orbitone {

void DragHover::enter(Source source, bool offersFiles) {
  clear();
  source_ = source;
  files_ = offersFiles;
}

void DragHover::position(Source source, glm::ivec2 at) {
  if (source == 0 || source != source_) return;
  at_ = at;
  hasPosition_ = true;
}

void DragHover::leave(Source source) {
  if (source == source_) clear();
}

void DragHover::drop(Source source) {
  if (source == source_) clear();
}

void DragHover::clear() {
  source_ = 0;
  files_ = false;
  hasPosition_ = false;
}

}  // namespace orbitone
