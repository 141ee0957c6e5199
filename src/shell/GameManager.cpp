#include "shell/GameManager.h"

#include <chrono>
#include <exception>
#include <vector>

#include "platform/core/AppLifecycle.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/KeyValueStore.h"

namespace orbitone {

namespace {

void setShown(SceneObject* object, bool shown) {
  if (object) object->setActive(shown);
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Deletes the files whose names end with one of `endings`; a folder that cannot be listed or a
// file that cannot be deleted is logged and passed over, so one stuck file never keeps the rest.
int deleteFiles(const std::vector<std::string>& files, std::initializer_list<const char*> endings) {
  int deleted = 0;
  for (const std::string& file : files) {
    bool match = false;
    for (const char* e : endings) match = match || endsWith(file, e);
    if (!match) continue;
    try {
      if (fs::remove(file)) ++deleted;
    } catch (const std::exception& e) {
      logWarning("Could not delete ", file, ": ", e.what());
    }
  }
  return deleted;
}

template <typename List>
std::vector<std::string> listOrNothing(List list, const std::string& folder) {
  try {
    if (fs::isFolder(folder)) return list(folder);
  } catch (const std::exception& e) {
    logWarning("Could not list ", folder, ": ", e.what());
  }
  return {};
}

}  // namespace

KeyValueStore& GameManager::theStore() const {
  return store ? *store : KeyValueStore::settingsOf(runtime());
}

void GameManager::onLoad() {
  AppServices::setRunInBackground(true);
  if (theStore().has(saved)) setShown(buttonPulse, false);
}

void GameManager::onSetUp() {
  AppServices::keepScreenAwake(true);
  setShown(Listp, false);
  if (theStore().has(hidetut)) setShown(tutorialButton, false);
  // Nothing else would ever retire the pulsing hint; while it has not been seen it goes after
  // its time and is remembered as seen.
  if (!theStore().has(saved)) startRoutine(DisablePulse());
}

void GameManager::onFrame() {
  AppServices::setRunInBackground(true);
  // A display left on while nothing plays would never lock: it stays on only while a song
  // plays or a recording runs.
  if (wantsScreenAwake) AppServices::keepScreenAwake(wantsScreenAwake());
  linkOpener.poll();
  if (Input::of(runtime()).keyDown(Key::Escape)) {
    if (closeSomething && closeSomething()) return;
    Back();
  }
}

void GameManager::Back() {
  if (quitting_) return;
  if (finishRecordings && !finishRecordings()) {
    quitting_ = true;
    logInfo("Finishing the recording before closing");
    startRoutine(QuitWhenRecordingsFinished());
    return;
  }
  AppLifecycle::requestQuit();
}

Routine GameManager::QuitWhenRecordingsFinished() {
  // The encoder finishes in wall time, whatever pace the frames keep.
  const auto giveUpAt =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(kFinishRecordingSeconds);
  while (!finishRecordings() && std::chrono::steady_clock::now() < giveUpAt) co_await nextFrame();
  AppLifecycle::requestQuit();
}

void GameManager::OnUserClickYesNO(int choice) {
  if (choice == 0) {
    setShown(exitPanel, false);
  } else if (choice == 1) {
    ClearAppData();
    Back();
  }
}

void GameManager::ClearAppData() {
  const std::string folder = DataFolders::installation();
  const int deleted = deleteFiles(listOrNothing(fs::listFiles, folder), {".wav", ".mp4", ".m4a"});
  if (deleted > 0) logForUser("Deleted ", deleted, " media files from ", folder);
}

void GameManager::ClearPlayLists() {
  const std::string folder = DataFolders::persistent();
  const int deleted = deleteFiles(listOrNothing(fs::listFilesRecursive, folder), {".playlist"});
  if (deleted == 0) return;
  logForUser("Deleted ", deleted, " playlist files");
  AppLifecycle::requestQuit();
}

void GameManager::DontClearLists() {
  setShown(Listp, false);
}

void GameManager::ShowListsp() {
  setShown(Listp, true);
}

void GameManager::TakeToYoutube() {
  theStore().set(hidetut, savedyb);
  setShown(tutorialButton, false);
  linkOpener.open(tutorialAddress);
}

void GameManager::DismissTutorial() {
  theStore().set(hidetut, savedyb);
  setShown(tutorialButton, false);
}

Routine GameManager::DisablePulse() {
  IsSaving = 1;
  co_await waitSeconds(kPulseSeconds);
  setShown(buttonPulse, false);
  theStore().set(saved, IsSaving);
}

}  // namespace orbitone
