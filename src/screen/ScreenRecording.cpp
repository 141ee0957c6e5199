/*
 * Creates the recording windows, hidden, under one "RecordWindows" object and stores each widget
 * twice: in the players' own fields, through which they drive it, and in parts.widgets, where the
 * rest of the screen finds the same pointer. The panel switcher is then given the video and sound
 * windows and left in parts.recordPanels, which the shell reads later, so this has to run before
 * the shell is built. The player must already exist in parts.script; the queue player is optional,
 * and its controls are skipped when it is null.
 */
#include "screen/ScreenRecording.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "recording/VideoPanelController.h"
#include "screen/Screen.h"
#include "screen/ScreenWidgets.h"

namespace orbitone {

void buildRecordingWidgets(Runtime& rt, SceneObject* canvas, ScreenParts& parts) {
  Script& s = *parts.script;
  SceneObject* windows = rt.createObject("RecordWindows", canvas);

  // A reference, so every assignment to v lands directly in parts.widgets.video; the sound console
  // below works the same way.
  ScreenWidgets::Console& v = parts.widgets.video;
  SceneObject* video = addHidden(rt, windows, "Video");
  v.start = addButton(rt, video, "Start", "Record video");
  s.videoStopButton = v.stop = addButton(rt, video, "Stop", "Stop");
  s.videocancelButton = v.cancel = addButton(rt, video, "Cancel", "Cancel");
  s.recording_Progress_Indicator = addHidden(rt, video, "Recording");
  v.back = addPlainButton(rt, video, "Back");
  // The player's field takes the scene object rather than the Button, so the console keeps the
  // Button and the player gets the object it belongs to.
  s.backButtonVideo = &v.back->object();
  s.SaveAndShareButtons = v.shareAndSave = {addButton(rt, video, "Share", "Share"),
                                            addButton(rt, video, "Save", "Save")};
  // Share and save start out unusable, since there is no recording yet when the screen is built.
  for (Button* b : s.SaveAndShareButtons) b->setInteractable(false);
  s.VideoNotification = addHidden(rt, video, "Notification");
  for (std::size_t i = 0; i < parts.widgets.resolution.size(); ++i) {
    // Names and captions count from one while the array counts from zero: resolution[0] is the
    // button "Res1" with the caption "1".
    const std::string row = std::to_string(i + 1);
    parts.widgets.resolution[i] = addButton(rt, video, "Res" + row, row);
  }

  ScreenWidgets::Console& a = parts.widgets.audio;
  SceneObject* audio = addHidden(rt, windows, "Audio");
  a.start = addButton(rt, audio, "Start", "Record sound");
  s.stopButton = a.stop = addButton(rt, audio, "Stop", "Stop");
  a.cancel = addPlainButton(rt, audio, "Cancel");
  s.cancelAudioRecord = &a.cancel->object();
  s.AudioProgressIndicator = addHidden(rt, audio, "Recording");
  a.back = addPlainButton(rt, audio, "Back");
  s.AudiobackButton = &a.back->object();
  s.AudioShareSaveButtons = a.shareAndSave = {addButton(rt, audio, "Share", "Share"),
                                              addButton(rt, audio, "Save", "Save")};
  for (Button* b : s.AudioShareSaveButtons) b->setInteractable(false);
  s.audioNotification = addHidden(rt, audio, "Notification");

  // The panel that offers the two recordings is an object of its own: its toggle must not
  // hide or show the recording windows.
  SceneObject* panel = addHidden(rt, canvas, "RecordPanel");
  auto* panels = panel->add<VideoPanelController>();
  panels->videoRecWindow = video;
  panels->audioRecWindow = audio;
  // The window a recording opens stands in for the choice of recording, not for the main
  // screen: the transport stays usable, since people play the song they record.
  panels->mainCanvas = rt.createObject("RecordChoice", canvas);
  panels->recCanva = windows;
  parts.recordPanels = panels;

  // The queue player's own recording controls.
  if (MusicManager* q = parts.queue) {
    SceneObject* queueRec = addHidden(rt, windows, "Queue");
    q->recording_Progress_Indicator = addHidden(rt, queueRec, "Recording");
    q->SaveAndShareButtons = {addButton(rt, queueRec, "Share", "Share"),
                              addButton(rt, queueRec, "Save", "Save")};
    q->AudioShareSaveButtons = {addButton(rt, queueRec, "AudioShare", "Share"),
                                addButton(rt, queueRec, "AudioSave", "Save")};
    for (Button* b : q->SaveAndShareButtons) b->setInteractable(false);
    for (Button* b : q->AudioShareSaveButtons) b->setInteractable(false);
    // One flat list in a fixed order: video share, video save, sound share, sound save, at indices
    // 0 to 3. It copies the pointers, so both source lists must be filled first.
    parts.widgets.queueShareAndSave = q->SaveAndShareButtons;
    parts.widgets.queueShareAndSave.insert(parts.widgets.queueShareAndSave.end(),
                                           q->AudioShareSaveButtons.begin(),
                                           q->AudioShareSaveButtons.end());
    q->AudioProgressIndicator = addHidden(rt, queueRec, "AudioRecording");
    q->VideoNotification = addHidden(rt, queueRec, "Notification");
    q->audioNotification = addHidden(rt, queueRec, "AudioNotification");
  }
}

}  // namespace orbitone
