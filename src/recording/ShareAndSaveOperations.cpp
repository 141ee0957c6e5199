// The share and save buttons of both players' recording windows.
#include "platform/core/Log.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "recording/DesktopSharing.h"
#include "recording/SaveNotification.h"

namespace orbitone {

namespace {

constexpr const char* kVideoShareText = "3d music video!";
constexpr const char* kAudioShareText = "3D audio file ";

const char* trueOrFalse(bool value) {
  return value ? "True" : "False";
}

// The permission result is logged as soon as exportFile returns, while the exported flag comes
// through the callback. Without a sharing object nothing is exported or logged.
void exportLogged(DesktopSharing* sharing, const std::string& path) {
  if (!sharing) return;
  const DesktopSharing::Permission permission = sharing->exportFile(
      path, [](bool exported) { logInfo("File exported: ", trueOrFalse(exported)); });
  logInfo("Permission result: ", DesktopSharing::PermissionName(permission));
}

// The button line is logged ahead of the null check, so a press leaves a trace even when there is
// nothing to share with.
void shareAudioLogged(DesktopSharing* sharing, const std::string& path) {
  logInfo("OnShareButtonClick ()");
  if (!sharing) return;
  sharing->share(kAudioShareText, path,
                 [](bool shared) { logInfo("Successfully shared items: ", trueOrFalse(shared)); });
}

// A missing sharing object gives an empty function, which ShowSaveNotification accepts, so the
// notification still runs, just without the shake.
std::function<void(SceneObject&, float)> shakeOf(DesktopSharing* sharing) {
  return sharing ? sharing->shake : std::function<void(SceneObject&, float)>{};
}

}  // namespace

// --- the main player

void Script::OnShareButtonClick() {
  // No callback is passed here, so unlike the audio share the outcome is not logged.
  if (links.sharing) links.sharing->share(kVideoShareText, VideoPath);
}

void Script::OnSaveToCameraRollButtonClick() {
  exportLogged(links.sharing, VideoPath);
}

void Script::OnAudioShareButtonClick() {
  shareAudioLogged(links.sharing, AudioPath);
}

// Only shows the notification; the export of AudioPath happens in SaveAudioFile, and neither calls
// the other.
void Script::OnAudioSaveToCameraRollButtonClick() {
  logInfo("OnSaveToCameraRollButtonClick ()");
  startRoutine(ShowSaveNotification(audioNotification, kAudioNotification, shakeOf(links.sharing)));
  logInfo("");
}

void Script::SaveAudioFile() {
  exportLogged(links.sharing, AudioPath);
}

// --- the queue player: shares as the main player does

void MusicManager::OnShareButtonClick() {
  if (sharing) sharing->share(kVideoShareText, VideoPath);
}

void MusicManager::OnSaveToCameraRollButtonClick() {
  // No video recorded yet: nothing to show or save.
  if (VideoPath.empty()) return;
  // Started before the export and not tied to its result, so the notification does not tell
  // whether the file was exported.
  startRoutine(ShowSaveNotification(VideoNotification, kVideoNotification, shakeOf(sharing)));
  logInfo("error");
  exportLogged(sharing, VideoPath);
}

void MusicManager::OnAudioShareButtonClick() {
  shareAudioLogged(sharing, AudioPath);
  logInfo("");
}

void MusicManager::OnAudioSaveToCameraRollButtonClick() {
  logInfo("OnSaveToCameraRollButtonClick ()");
  startRoutine(ShowSaveNotification(audioNotification, kAudioNotification, shakeOf(sharing)));
  logInfo("");
}

// The exporting half of the audio save; OnAudioSaveToCameraRollButtonClick above only notifies.
void MusicManager::SaveAudioFile() {
  exportLogged(sharing, AudioPath);
}

}  // namespace orbitone
