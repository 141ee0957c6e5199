/*
 * Sets up the ways songs get in: it gives the controller its import hooks, creates the picker and
 * the clip loader under one "Import" object, links them to the player and the queue, and registers
 * their operations. The hooks are stored in the controller and run later, so most of the work here
 * is joining objects rather than importing.
 */
#include "screen/ScreenImport.h"

#include "import/AddMusi.h"
#include "import/FilesOpener.h"
#include "import/FolderImport.h"
#include "import/PickMusicFilesNew.h"
#include "import/SongTagLabels.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "screen/Screen.h"

namespace orbitone {

// The controller is required and is dereferenced at once; the queue is optional.
void buildImport(Runtime& rt, ControlRegistry& registry, ScreenParts& parts) {
  Script& script = *parts.script;
  // The controller makes its import object through this hook when it starts, so the hook has to be
  // in place before then.
  script.links.makeFilesOpener = [](Script& s) { return std::make_shared<FilesOpener>(s); };
  script.links.pickFile = [](PickMusicFilesNew& picker) { picker.pickFile(); };
  script.links.imports = std::make_shared<ImportActivity>();

  SceneObject* imports = rt.createObject("Import", parts.canvas);
  parts.pickMusic = rt.createObject("PickMusicFilesNew", imports)->add<PickMusicFilesNew>();
  // The picker and the controller point at each other, and both links are needed.
  parts.pickMusic->mainScript = &script;
  script.filePicker = parts.pickMusic;

  // The song list and the now-playing line show the songs' tags.
  imports->add<SongTagLabels>()->follow(&script);

  parts.addMusi = rt.createObject("AddMusi", imports)->add<AddMusi>();
  parts.addMusi->script = &script;
  // Without a queue player the loader is still made, but no clip handler is set on it. With one,
  // each loaded clip goes to the queue together with its path.
  if (MusicManager* queue = parts.queue) {
    queue->addMusic = parts.pickMusic;
    parts.addMusi->onClip = [queue](const ClipRef& clip, const std::string& path) {
      queue->AddClip(clip, path);
    };
  }

  registry.addTarget("PickMusicFilesNew").addOperation("pickFile", [p = parts.pickMusic] {
    p->pickFile();
  });
  registry.addTarget("AddMusi").addOperation("FileSelect",
                                             [a = parts.addMusi] { a->FileSelect(); });
  // The import object exists once the controller has started; until then its operations
  // do nothing.
  auto opener = [&script]() -> FilesOpener* { return script._filesOpener.get(); };
  // The operations below call `opener` each time they run. A pointer read once at this point would
  // stay null even after the controller had made the object.
  ControlTarget& t = registry.addTarget("FilesOpener");
  t.addOperation("OpenFolderExplorer", [opener] {
    if (FilesOpener* o = opener()) o->OpenFolderExplorer();
  });
  t.addOperation("FileSelect", [opener] {
    if (FilesOpener* o = opener()) o->FileSelect();
  });
  t.addOperation("PickFiles", [opener] {
    if (FilesOpener* o = opener()) o->PickFiles();
  });
  t.addOperation("OpenFilesNew", [opener] {
    if (FilesOpener* o = opener()) o->OpenFilesNew();
  });
  t.addOperation("PickFolder", [opener] {
    if (FilesOpener* o = opener()) o->PickFolder();
  });
  // One path per call here: the answer of a dialog that chose just it.
  t.addOperation("DialogResponse", [opener](std::string path) {
    if (FilesOpener* o = opener()) o->DialogResponse({path});
  });
  t.addOperation("CancelSearch", [s = parts.script] {
    // The result is held in `search` during the call, and with no search running the operation
    // does nothing.
    if (auto search = runningSearch(*s)) search->cancel();
  });
  t.addField("searching", [s = parts.script] { return runningSearch(*s) != nullptr; });
}

}  // namespace orbitone
