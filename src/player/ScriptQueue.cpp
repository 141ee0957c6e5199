// Songs of the list handed to the clip queue player.
#include "platform/core/Log.h"
#include "player/Script.h"

namespace orbitone {

void Script::AddToQueue(const SongRef& song) {
  if (!song || !addToQueue) return;
  logInfo("Adding ", song->GetSavePath(), " to the queue");
  addToQueue(song->GetSavePath());
}

}  // namespace orbitone
