/*
 * Builds the clip queue's panel and connects it to the control registry, in two passes.
 * buildQueueScreen creates the widgets, links the queue, its screen and the sharing component to
 * each other, and records them in ScreenParts; registerQueueControls later reads them from there,
 * registers the operations and binds the widgets. The second pass also covers the main player's
 * share and save buttons and the share prompt, since both players use one sharing component.
 */
#include "screen/ScreenQueue.h"

#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataFolders.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "queue/UIManager.h"
#include "recording/DesktopSharing.h"
#include "screen/Screen.h"
#include "screen/ScreenWidgets.h"

namespace orbitone {

namespace {

// The list item: name and length, a play and a remove button, and the image lit while its
// clip is current.
SceneObject* buildItemTemplate(Runtime& rt, SceneObject* templates) {
  // Made under `templates` and used as the pattern for the list's entries. Its two buttons get no
  // handler here, and requireBoundWidgets passes over them for that reason.
  SceneObject* item = rt.createObject("QueueItem", templates);
  addLabel(rt, item, "Name");
  addLabel(rt, item, "Length", "0:00");
  addButton(rt, item, "Play", "Play");
  addButton(rt, item, "Remove", "Remove");
  rt.createObject("Current", item)->add<Image>(Sprite{"current"});
  return item;
}

}  // namespace

void buildQueueScreen(Runtime& rt, SceneObject* canvas, SceneObject* templates,
                      ScreenParts& parts) {
  MusicManager* queue = parts.queue;
  // With no queue nothing below is made, the sharing component included. queueScreen then stays
  // null, which is how registerQueueControls knows to stop.
  if (!queue) return;
  QueueWidgets& w = parts.queueWidgets;

  SceneObject* panel = rt.createObject("QueuePanel", canvas);
  auto* ui = panel->add<UIManager>();
  // The queue and its screen each hold a pointer to the other, so both have to be set.
  ui->musicManager = queue;
  queue->uiManager = ui;
  parts.queueScreen = ui;
  ui->title = addLabel(rt, panel, "Title", "Nothing to play");
  ui->TimeNow = addLabel(rt, panel, "TimeNow", "0:00");
  ui->TimeThen = addLabel(rt, panel, "TimeThen", "0.00");
  // The slider is kept twice: in `w` for binding and in `ui` so that the screen can work with it.
  // It runs from 0 to 1, unlike the volume bar's 0 to 100.
  w.duration = addSlider(rt, panel, "Duration", 0.0f, 1.0f, 0.0f);
  ui->durationBar = w.duration;
  ui->playPause[0] = Sprite{"play"};
  ui->playPause[1] = Sprite{"pause"};
  SceneObject* play = rt.createObject("Play", panel);
  // The sprites must be set before this line, since the image starts with the first of them. The
  // button is put together by hand so that `ui` can keep the image.
  ui->playPauseImage = play->add<Image>(ui->playPause[0]);
  w.play = play->add<Button>();
  w.previous = addButton(rt, panel, "Previous", "Previous");
  w.next = addButton(rt, panel, "Next", "Next");
  w.volume = addButton(rt, panel, "Volume", "Volume");
  w.mute = addButton(rt, panel, "Mute", "Mute");
  w.volumeDown = addButton(rt, panel, "VolumeDown", "-");
  w.volumeUp = addButton(rt, panel, "VolumeUp", "+");
  // Starts hidden and has to exist before the volume bar, which is its child.
  ui->volumePanel = addHidden(rt, panel, "VolumePanel");
  w.volumeBar = addSlider(rt, ui->volumePanel, "VolumeBar", 0.0f, 100.0f, 19.0f);
  ui->loadingScreen = addHidden(rt, panel, "Loading");
  addLabel(rt, ui->loadingScreen, "Text", "Loading");
  ui->playlistContent = rt.createObject("List", panel);
  ui->playlistMusicPrefab = buildItemTemplate(rt, templates);

  // The other volume panel: shows the volume for 10 seconds when asked.
  SceneObject* info = rt.createObject("VolumeInfo", panel);
  auto* show = info->add<showVOLUME>();
  show->VolumePanel = addHidden(rt, info, "Panel");
  addLabel(rt, show->VolumePanel, "Text", "Volume");
  w.showVolume = addButton(rt, info, "Show", "Volume level");
  parts.queueVolumeInfo = show;

  queue->queueStorePath = DataFolders::join(DataFolders::persistent(), "queue.json");
  // The main player gets just a function that takes a path, so it can pass songs on without
  // holding the queue itself.
  if (parts.script)
    parts.script->links.addToQueue = [queue](const std::string& path) { queue->QueueFile(path); };

  // The queue player's recordings: its share and save buttons (made with the recording
  // windows) move here, beside buttons that start and end its recordings.
  if (SceneObject* record = rt.find("/Canvas/RecordWindows/Queue")) {
    // The group is found by its path, so the recording windows must have been built before this.
    // Moving and renaming it means the old path no longer leads to it. If it is not found, the six
    // recording buttons stay null and registerQueueControls leaves them out.
    record->setParent(panel);
    record->setName("Record");
    // Switched on here so that it shows with the panel, whatever its state was under the recording
    // windows.
    record->setActive(true);
    w.videoStart = addButton(rt, record, "VideoStart", "Record video");
    w.videoStop = addButton(rt, record, "VideoStop", "Stop");
    w.videoCancel = addButton(rt, record, "VideoCancel", "Cancel");
    w.soundStart = addButton(rt, record, "SoundStart", "Record sound");
    w.soundStop = addButton(rt, record, "SoundStop", "Finish");
    w.soundCancel = addButton(rt, record, "SoundCancel", "Cancel");
  }

  // Share and save for both players' recordings.
  parts.sharing = rt.createObject("Sharing", canvas)->add<DesktopSharing>();
  // Save notifications shake sideways on the runtime's tweens, so headless runs see it too.
  parts.sharing->shake = [runtime = &rt](SceneObject& object, float seconds) {
    // Only x is non-zero, which keeps the shake sideways, and the caller chooses how long it
    // lasts. The callback holds the runtime's address, so the runtime must outlive it.
    TweenDriver::ensure(*runtime).shakePosition(object, glm::vec3(14.0f, 0.0f, 0.0f), seconds);
  };
  // Both players get the same object, so a single prompt and a single busy state serve the
  // recordings of either.
  queue->sharing = parts.sharing;
  if (parts.script) parts.script->links.sharing = parts.sharing;
}

namespace {

// The main player's share and save, and its songs handed to the queue.
void registerMainPlayerSharing(ControlRegistry& registry, ScreenParts& parts) {
  Script* s = parts.script;
  if (!s) return;

  // The same target name as in registerScript, so the player's sharing is addressed under "Script"
  // like its transport.
  ControlTarget& st = registry.addTarget("Script");
  // By the song's place in the list (the song entries' order).
  st.addOperation("AddToQueue", [s](int index) {
    // An index outside the list is ignored without an error, unlike the "song" kind, which throws.
    // With three songs, 0 to 2 are accepted while -1 and 3 do nothing.
    if (index >= 0 && index < s->_currentPlayList.TotalSongs())
      s->AddToQueue(s->_currentPlayList.GetSong(index));
  });
  const auto sShare = st.addOperation("OnShareButtonClick", [s] { s->OnShareButtonClick(); });
  const auto sSave =
      st.addOperation("OnSaveToCameraRollButtonClick", [s] { s->OnSaveToCameraRollButtonClick(); });
  const auto sAudioShare =
      st.addOperation("OnAudioShareButtonClick", [s] { s->OnAudioShareButtonClick(); });
  const auto sAudioNotice = st.addOperation("OnAudioSaveToCameraRollButtonClick",
                                            [s] { s->OnAudioSaveToCameraRollButtonClick(); });
  const auto sAudioSave = st.addOperation("SaveAudioFile", [s] { s->SaveAudioFile(); });
  const ScreenWidgets& sw = parts.widgets;
  // Position decides the meaning: the first button shares, the second saves. A list of another
  // size is not bound here.
  if (sw.video.shareAndSave.size() == 2) {
    registry.bind(*sw.video.shareAndSave[0], sShare);
    registry.bind(*sw.video.shareAndSave[1], sSave);
  }
  if (sw.audio.shareAndSave.size() == 2) {
    registry.bind(*sw.audio.shareAndSave[0], sAudioShare);
    // The save button gets two operations, the notice and then the save itself, so one click leads
    // to both.
    registry.bind(*sw.audio.shareAndSave[1], sAudioNotice);
    registry.bind(*sw.audio.shareAndSave[1], sAudioSave);
  }
}

// The desktop's share prompt, answered by the window or a control request.
void registerSharingPrompt(ControlRegistry& registry, ScreenParts& parts) {
  if (DesktopSharing* d = parts.sharing) {
    ControlTarget& dt = registry.addTarget("DesktopSharing");
    // A negative choice is dropped before the cast, because -1 as a size_t would become a huge
    // index.
    dt.addOperation("answer", [d](int choice) {
      if (choice >= 0) d->answer(static_cast<std::size_t>(choice));
    });
    dt.addOperation("showInFolder", [d](std::string path) { d->showInFolder(path); });
    dt.addField("prompt", [d]() -> Json {
      const DesktopSharing::Prompt* p = d->prompt();
      // With no prompt open the field reads as null. Otherwise the text and choices are copied
      // into the Json, so the reader keeps no pointer into the sharing component.
      if (!p) return nullptr;
      return Json{{"text", p->text}, {"choices", p->choices}};
    });
    dt.addField("busy", [d] { return d->busy(); });
  }
}

}  // namespace

void registerQueueControls(ControlRegistry& registry, ScreenParts& parts) {
  MusicManager* q = parts.queue;
  UIManager* ui = parts.queueScreen;
  // Both come from the set-up of the queue. Leaving here also skips the two calls at the end, so
  // the main player's share buttons and the prompt are registered only when the queue's screen
  // exists.
  if (!q || !ui) return;
  ControlTarget& t = registry.addTarget("MusicManager");
  const auto pause = t.addOperation("Pause", [q] { q->Pause(); });
  const auto next = t.addOperation("PlayNext", [q] { q->PlayNext(); });
  const auto previous = t.addOperation("SkipPrevious", [q] { q->SkipPrevious(); });
  const auto mute = t.addOperation("Mute", [q] { q->Mute(); });
  const auto volumeUp = t.addOperation("VolumeUp", [q] { q->VolumeUp(); });
  const auto volumeDown = t.addOperation("VolumeDown", [q] { q->VolumeDown(); });
  const auto share = t.addOperation("OnShareButtonClick", [q] { q->OnShareButtonClick(); });
  const auto save =
      t.addOperation("OnSaveToCameraRollButtonClick", [q] { q->OnSaveToCameraRollButtonClick(); });
  const auto audioShare =
      t.addOperation("OnAudioShareButtonClick", [q] { q->OnAudioShareButtonClick(); });
  const auto audioNotice = t.addOperation("OnAudioSaveToCameraRollButtonClick",
                                          [q] { q->OnAudioSaveToCameraRollButtonClick(); });
  const auto audioSave = t.addOperation("SaveAudioFile", [q] { q->SaveAudioFile(); });

  ControlTarget& u = registry.addTarget("UIManager");
  const auto volumeControl = u.addOperation("VolumeControl", [ui] { ui->VolumeControl(); });
  // The request names an entry by its place in the list, and the screen is given the entry itself.
  // A place outside the list is ignored, which also covers an empty queue.
  u.addOperation("RemoveMusic", [ui, q](int index) {
    if (index >= 0 && index < static_cast<int>(q->musics.size()))
      ui->RemoveMusic(q->musics[static_cast<std::size_t>(index)]);
  });
  const QueueWidgets& w = parts.queueWidgets;
  // SetDuration reads the slider, so a value from a control request is put on it first. This is
  // done without notifying because the slider is bound to this same operation, and a notification
  // would call it again from within. When the user moves the slider it already holds the value, so
  // setting it changes nothing.
  const auto setDuration = u.addOperation("SetDuration", [ui, bar = w.duration](float value) {
    bar->setValueWithoutNotify(value);
    ui->SetDuration(*bar);
  });
  // Works the same way for the volume bar, whose values run from 0 to 100.
  const auto setVolume = u.addOperation("SetVolume", [ui, bar = w.volumeBar](float value) {
    bar->setValueWithoutNotify(value);
    ui->SetVolume(*bar);
  });

  ControlTarget& v = registry.addTarget("showVOLUME");
  // buildQueueScreen sets this together with queueScreen, so the test at the top covers it too.
  showVOLUME* show = parts.queueVolumeInfo;
  const auto showPanel = v.addOperation("ShowPanelVolume", [show] { show->ShowPanelVolume(); });

  // As on the main player, the play button is bound to Pause.
  registry.bind(*w.play, pause);
  registry.bind(*w.previous, previous);
  registry.bind(*w.next, next);
  registry.bind(*w.volume, volumeControl);
  registry.bind(*w.mute, mute);
  registry.bind(*w.volumeUp, volumeUp);
  registry.bind(*w.volumeDown, volumeDown);
  registry.bind(*w.showVolume, showPanel);
  // The six recording buttons are made together, so testing the first stands for all of them.
  if (w.videoStart) {
    // `t` was taken before the UIManager and showVOLUME targets were added and is used again here,
    // which relies on addTarget leaving earlier references valid.
    registry.bind(*w.videoStart, t.addOperation("startRecord", [q] { q->startRecord(); }));
    registry.bind(*w.videoStop, t.addOperation("StopRecord", [q] { q->StopRecord(); }));
    registry.bind(*w.videoCancel, t.addOperation("CancelRecord", [q] { q->CancelRecord(); }));
    registry.bind(*w.soundStart, t.addOperation("OnRecordAudioButtonClick",
                                                [q] { q->OnRecordAudioButtonClick(); }));
    registry.bind(*w.soundStop, t.addOperation("FinishRecording", [q] { q->FinishRecording(); }));
    registry.bind(*w.soundCancel, t.addOperation("OncancelClick", [q] { q->OncancelClick(); }));
  }
  registry.bind(*w.duration, setDuration);
  registry.bind(*w.volumeBar, setVolume);

  // The queue player's recording buttons: video share and save, sound share and save (the
  // save shows its notification and then asks where).
  if (q->SaveAndShareButtons.size() == 2) {
    // The same order as on the main player: share first, then save.
    registry.bind(*q->SaveAndShareButtons[0], share);
    registry.bind(*q->SaveAndShareButtons[1], save);
  }
  if (q->AudioShareSaveButtons.size() == 2) {
    registry.bind(*q->AudioShareSaveButtons[0], audioShare);
    registry.bind(*q->AudioShareSaveButtons[1], audioNotice);
    registry.bind(*q->AudioShareSaveButtons[1], audioSave);
  }
  registerMainPlayerSharing(registry, parts);
  registerSharingPrompt(registry, parts);
}

}  // namespace orbitone
