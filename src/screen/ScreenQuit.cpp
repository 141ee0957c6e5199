#include "screen/ScreenQuit.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/media/Recorder.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "screen/Screen.h"

namespace orbitone {

int finishRecordingsBeforeQuit(ScreenParts& parts, Runtime& runtime, double maxSeconds) {
  std::vector<std::shared_ptr<Recorder>> finishing;
  auto take = [&finishing](const std::shared_ptr<Recorder>& recorder, auto&& stop) {
    if (!recorder) return;
    finishing.push_back(recorder);
    stop();
  };
  if (Script* s = parts.script) {
    take(s->camrecorder(), [s] { s->StopVideoRecord(); });
    take(s->Audiorecorder(), [s] { s->FinishRecording(); });
  }
  if (MusicManager* q = parts.queue) {
    take(q->camrecorder(), [q] { q->StopRecord(); });
    take(q->Audiorecorder(), [q] { q->FinishRecording(); });
  }
  if (finishing.empty()) return 0;
  logInfo("Finishing ", finishing.size(), finishing.size() == 1 ? " recording" : " recordings",
          " before quitting");

  // The stop routines finish the files in the background and then keep them (a sound
  // recording is also renamed): frames go on until every routine has seen its file done.
  const auto giveUp = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(maxSeconds));
  auto allDone = [&finishing] {
    for (const auto& recorder : finishing)
      if (!recorder->finish()->done()) return false;
    return true;
  };
  while (!allDone() && std::chrono::steady_clock::now() < giveUp) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!allDone()) logWarning("A recording could not be finished before quitting");
  runtime.stepFrames(2);  // the keeping routines resume once more after their file is done
  return static_cast<int>(finishing.size());
}

}  // namespace orbitone
