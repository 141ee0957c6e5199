// Songs of the list handed to the clip queue player.
#include "platform/core/Log.h"
#include "player/Script.h"

namespace orbitone {

void Script::AddToQueue(const SongRef& song) {
  if (!song || !links.addToQueue) return;
  logInfo("Adding ", song->GetSavePath(), " to the queue");
  links.addToQueue(song->GetSavePath());
}

}  // namespace orbitone
