#pragma once
// App-wide behaviour that belongs to no player: the display kept awake, the back key, the exit
// confirmation (which deletes the app's temporary media files before quitting), clearing every
// playlist file, and the two first-run hints remembered in the store (a pulsing hint and a
// tutorial button that opens the tutorial video).
//
// On the desktop the back key is Escape, and the window gets the first say: `closeSomething`
// closes an open dialog or panel, or leaves fullscreen, and only when nothing was open does the
// key act as back. Quitting while a recording runs finishes the recording's file first.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/control/ControlValue.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/storage/KeyValueStore.h"

namespace orbitone {

class KeyValueStore;
class SceneObject;

class GameManager : public Component {
 public:
  // The screen's objects the load step already needs.
  struct Objects {
    SceneObject* exitPanel = nullptr;
    SceneObject* buttonPulse = nullptr;
    SceneObject* Listp = nullptr;
    SceneObject* tutorialButton = nullptr;
  };
  GameManager() = default;
  explicit GameManager(const Objects& objects)
      : exitPanel(objects.exitPanel),
        buttonPulse(objects.buttonPulse),
        Listp(objects.Listp),
        tutorialButton(objects.tutorialButton) {}

  static constexpr const char* saved = "Azff";
  static inline std::string hidetut = "savemfetut";
  static constexpr double kPulseSeconds = 30.0;
  // How long a quit waits for a recording's file before it goes anyway.
  static constexpr double kFinishRecordingSeconds = 20.0;

  void OnUserClickYesNO(int choice);
  void ClearAppData();
  void ClearPlayLists();
  void DontClearLists();
  void ShowListsp();
  void TakeToYoutube();
  // The tutorial chip put away for good without opening the video (Help still offers it).
  void DismissTutorial();
  Routine DisablePulse();
  // The back key: quits, after finishing a running recording.
  void Back();

  const char* typeName() const override { return "GameManager"; }

  SceneObject* exitPanel = nullptr;
  SceneObject* buttonPulse = nullptr;
  SceneObject* Listp = nullptr;
  SceneObject* tutorialButton = nullptr;
  std::string tutorialAddress;

  // --- desktop wiring, set when the screen is assembled or by the window
  KeyValueStore* store = nullptr;  // the runtime's settings store when empty
  // Closes the topmost open thing (dialog, panel, fullscreen); false when nothing was open.
  std::function<bool()> closeSomething;
  // Starts finishing every running recording; returns true once all files are written.
  std::function<bool()> finishRecordings;
  // Whether the display should stay on now (a song playing or a recording running).
  std::function<bool()> wantsScreenAwake;
  LinkOpener linkOpener;

 protected:
  void onLoad() override;
  void onSetUp() override;
  void onFrame() override;

 private:
  KeyValueStore& theStore() const;
  Routine QuitWhenRecordingsFinished();

  std::int32_t IsSaving = 20;
  std::int32_t savedyb = 0;
  bool quitting_ = false;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("saved", saved)
        .watchField("hidetut", hidetut)
        .watchField("exitPanel", exitPanel)
        .watchField("buttonPulse", buttonPulse)
        .watchField("Listp", Listp)
        .watchField("tutorialButton", tutorialButton)
        .watchField("tutorialAddress", tutorialAddress);
    // The routine nothing else starts: the pulse hint goes after its wait.
    s.addOperation("DisablePulse", [this] { startRoutine(DisablePulse()); });
    s.watchField("kPulseSeconds", kPulseSeconds)
        .watchField("kFinishRecordingSeconds", kFinishRecordingSeconds)
        // The store is a file, not a screen object; null means the shared one is used.
        .addField("store", [this] { return store ? Json(store->filePath()) : Json(nullptr); })
        .addField("closeSomething", [this] { return bool(closeSomething); })
        .addField("finishRecordings", [this] { return bool(finishRecordings); })
        .addField("wantsScreenAwake", [this] { return bool(wantsScreenAwake); })
        .addField("linkOpener",
                  [this] {
                    return Json{{"command", linkOpener.command}, {"running", linkOpener.running()}};
                  })
        .watchField("IsSaving", IsSaving)
        .watchField("savedyb", savedyb)
        .watchField("quitting", quitting_);
    s.addOperation("ClearAppData", [this] { ClearAppData(); });
    s.addOperation("Back", [this] { Back(); });
  }
};

}  // namespace orbitone
