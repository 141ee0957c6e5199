#pragma once
// The share sheet and the file exporter of this desktop, for the recordings' share and save
// buttons. Saving asks where (the portal's save dialog, zenity's, then the app's own chooser)
// and copies there, never over an existing file unless the user agreed. Sharing hands the
// file to an e-mail composer (the portal's, then xdg-email) and always offers to show the file
// in its folder, so it can be taken anywhere from there. Both return at once and finish over
// later frames; what goes wrong is logged as a warning in plain words, which the window shows.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/desktop/FolderShower.h"
#include "platform/desktop/MailComposer.h"
#include "platform/dialogs/SaveChooser.h"
#include "platform/storage/FileCopy.h"

namespace orbitone {

class SceneObject;

class DesktopSharing : public Component {
 public:
  // What the exporter says at once about storage access. A desktop app may write wherever the
  // user chooses, so this is always Granted; the other states are those of devices that ask.
  enum class Permission { Denied, Granted, ShouldAsk };
  static const char* PermissionName(Permission permission);

  // A question or a message with choices, for the window to show until it is answered.
  struct Prompt {
    std::string text;
    std::vector<std::string> choices;
  };

  DesktopSharing();
  ~DesktopSharing() override;

  // Asks where to save a copy of `path`, then copies it there; `done(true)` once copied,
  // `done(false)` when cancelled or failed.
  Permission exportFile(const std::string& path, std::function<void(bool)> done = {});
  // Offers `path` with `text` to the e-mail composer; `done(true)` when a composer took it.
  void share(const std::string& text, const std::string& path, std::function<void(bool)> done = {});
  // Shows the file in the file manager (or opens its folder).
  void showInFolder(const std::string& path);

  // The oldest prompt still unanswered, or nullptr.
  const Prompt* prompt() const;
  // Answers the oldest prompt with the index of one of its choices.
  void answer(std::size_t choice);

  // The ways of asking, in order; tests give stand-ins, the app adds its own chooser last.
  std::function<std::vector<std::unique_ptr<SaveChooser>>()> saveWays;
  std::function<std::vector<std::unique_ptr<MailComposer>>()> mailWays;
  std::function<std::unique_ptr<FolderShower>()> folderShower;
  // Where the save dialog starts for a file of this name (videos and sound files each to
  // their usual folder in the home folder, when it exists).
  std::function<std::string(const std::string& fileName)> startFolder;
  // Shakes a notification's object for that many seconds (the tween kit's shake, given by the
  // screen); nothing when empty.
  std::function<void(SceneObject& object, float seconds)> shake;

  // Work still under way (dialogs open, copies running, prompts unanswered).
  bool busy() const;

  const char* typeName() const override { return "DesktopSharing"; }

 protected:
  void onFrame() override;

 private:
  struct Export;
  struct Share;
  struct PromptEntry {
    Prompt prompt;
    std::function<void(std::size_t)> answered;
  };
  void ask(Prompt prompt, std::function<void(std::size_t)> answered);
  void offerFolder(const std::string& text, const std::string& path);
  void stepExport(Export& job);
  void stepShare(Share& job);

  std::vector<std::unique_ptr<Export>> exports_;
  std::vector<std::unique_ptr<Share>> shares_;
  std::vector<std::unique_ptr<FolderShower>> showers_;
  std::vector<PromptEntry> prompts_;
};

}  // namespace orbitone
