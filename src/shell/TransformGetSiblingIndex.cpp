/*
 * Keeps a wanted position in m_IndexNumber and applies it with moveAndLog, which logs the index
 * read back from the object, not the one asked for.
 */
#include "shell/TransformGetSiblingIndex.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

void TransformGetSiblingIndex::onLoad() {
  m_IndexNumber = 0;
  object().setChildIndex(0);
  logInfo("Sibling Index : ", object().childIndex());
}

void TransformGetSiblingIndex::addToCounter() {
  // The counter can pass the object's real index by one at most: with the object at 2, repeated
  // calls stop at 3 until it moves.
  if (object().childIndex() >= m_IndexNumber) ++m_IndexNumber;
}

void TransformGetSiblingIndex::AddIndexNumber() {
  addToCounter();
  moveAndLog();
}

void TransformGetSiblingIndex::MinusIndexNumber() {
  if (m_IndexNumber > 0) --m_IndexNumber;
  moveAndLog();
}

void TransformGetSiblingIndex::moveAndLog() {
  object().setChildIndex(m_IndexNumber);
  logInfo("Sibling Index : ", object().childIndex());
}

}  // namespace orbitone
