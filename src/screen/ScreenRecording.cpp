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

  SceneObject* video = addHidden(rt, windows, "Video");
  addButton(rt, video, "Start", "Record video");
  s.videoStopButton = addButton(rt, video, "Stop", "Stop");
  s.videocancelButton = addButton(rt, video, "Cancel", "Cancel");
  s.recording_Progress_Indicator = addHidden(rt, video, "Recording");
  s.backButtonVideo = rt.createObject("Back", video);
  s.backButtonVideo->add<Button>();
  s.SaveAndShareButtons = {addButton(rt, video, "Share", "Share"),
                           addButton(rt, video, "Save", "Save")};
  for (Button* b : s.SaveAndShareButtons) b->setInteractable(false);
  s.VideoNotification = addHidden(rt, video, "Notification");
  for (const char* res : {"Res1", "Res2", "Res3", "Res4"}) addButton(rt, video, res, res + 3);

  SceneObject* audio = addHidden(rt, windows, "Audio");
  addButton(rt, audio, "Start", "Record sound");
  s.stopButton = addButton(rt, audio, "Stop", "Stop");
  s.cancelAudioRecord = rt.createObject("Cancel", audio);
  s.cancelAudioRecord->add<Button>();
  s.AudioProgressIndicator = addHidden(rt, audio, "Recording");
  s.AudiobackButton = rt.createObject("Back", audio);
  s.AudiobackButton->add<Button>();
  s.AudioShareSaveButtons = {addButton(rt, audio, "Share", "Share"),
                             addButton(rt, audio, "Save", "Save")};
  for (Button* b : s.AudioShareSaveButtons) b->setInteractable(false);
  s.audioNotification = addHidden(rt, audio, "Notification");

  auto* panels = windows->add<VideoPanelController>();
  panels->videoRecWindow = video;
  panels->audioRecWindow = audio;
  panels->mainCanvas = rt.find("/Canvas/Player");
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
    q->AudioProgressIndicator = addHidden(rt, queueRec, "AudioRecording");
    q->VideoNotification = addHidden(rt, queueRec, "Notification");
    q->audioNotification = addHidden(rt, queueRec, "AudioNotification");
  }
}

}  // namespace orbitone
