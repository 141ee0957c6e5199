#include "import/ImportSearch.h"

#include <memory>

#include "import/FolderImport.h"
#include "import/SongHandOver.h"
#include "platform/core/Log.h"
#include "player/Script.h"

namespace orbitone {

Routine searchAndAdd(Script& script, std::vector<std::string> paths, ImportSteps steps) {
  auto search = std::make_shared<FolderImport>();
  search->start(std::move(paths), steps.rules);
  // Shown for as long as it runs; the activity outlives the routine (the screen keeps it).
  const std::shared_ptr<ImportActivity> activity = script.links.imports;
  if (activity) activity->show(search);
  auto finished = [search] { return search->finished(); };
  co_await waitUntil(finished);
  if (activity) activity->hide(search);
  if (search->result().cancelled) {
    logInfo("Import cancelled: nothing was added");
    co_return;
  }
  handSongsOver(script, search->result(), steps.reportSkipped);
  if (steps.save) savePlaylistReported(script);
  if (steps.then) steps.then();
}

}  // namespace orbitone
