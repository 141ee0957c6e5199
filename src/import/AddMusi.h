#pragma once
// The clip-loading import: the file browser for files and folders, and every audio file
// chosen (or directly in a chosen folder) decoded into a clip named after the file without
// its extension. Each clip is handed to whoever listens (the queue player takes them into its
// list) and kept here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace orbitone {

class Script;

class AddMusi : public Component {
 public:
  AddMusi();

  void FileSelect();
  // Loads one file ("file://" + its full path); the clip goes to onClip when decoded.
  Routine LoadClip(std::string path);

  const char* typeName() const override { return "AddMusi"; }

  Script* script = nullptr;
  std::vector<std::string> supportedFormats;
  // Every clip loaded so far, in the order they finished.
  std::vector<ClipRef> clips;
  // Called with each clip and the file it came from.
  std::function<void(const ClipRef& clip, const std::string& path)> onClip;

  // "song" for "/a/song.flac"; "aa" for "aflacaflac.flac" (every occurrence goes).
  static std::string clipName(const std::string& path);

 private:
  Routine answerFileSelect();

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.addOperation("clipName", [](std::string path) { return clipName(path); });
    // The clip goes to the queue once decoded, over the following frames.
    s.addOperation("LoadClip", [this](std::string path) { startRoutine(LoadClip(path)); });
    s.watchField("script", script)
        .watchField("supportedFormats", supportedFormats)
        .addField("clips", [this] {
          Json out = Json::array();
          for (const ClipRef& clip : clips) out.push_back(clip ? Json(clip->name()) : Json());
          return out;
        });
  }
};

}  // namespace orbitone
