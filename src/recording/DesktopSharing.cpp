#include "recording/DesktopSharing.h"

#include <atomic>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/UserFolders.h"

namespace orbitone {

namespace {

// This test picks both the start folder and the wording; whatever is not ".mp4" counts as sound.
bool isVideo(const std::string& path) {
  return fs::extension(path) == ".mp4";
}

// The user's Videos or Music folder under the desktop's own (localised) name, else home.
std::string homeFolder(const std::string& fileName) {
  const std::string folder = userFolder(isVideo(fileName) ? UserFolder::Videos : UserFolder::Music);
  return folder.empty() ? homeFolderPath() : folder;
}

std::string describe(const std::string& path) {
  return isVideo(path) ? "the video" : "the sound recording";
}

}  // namespace

// One save, going from Asking to Copying to Finished, with a detour through Replace and back to
// Copying when the target exists. The copier thread and the Replace prompt both keep its address,
// so it must stay in place on the heap until it is finished.
struct DesktopSharing::Export {
  // FailedAtOnce reports its failure at the next frame, as every other answer comes.
  enum class Step { Asking, Copying, Replace, FailedAtOnce, Finished };
  std::string source;
  std::function<void(bool)> done;
  std::unique_ptr<SaveDialog> dialog;
  Step step = Step::Asking;
  std::string target;
  std::thread copier;
  std::atomic<bool> copied{false};
  CopyOutcome outcome;

  // Runs once after the dialog and again if the user agrees to replace. The flag is cleared before
  // the thread starts, or stepExport would take the earlier outcome for the new one.
  void copy(Replacing replacing) {
    if (copier.joinable()) copier.join();
    step = Step::Copying;
    copied = false;
    copier = std::thread([this, replacing] {
      outcome = copyFile(source, target, replacing);
      // Set last, with release order, so that a frame that sees the flag also sees the whole
      // outcome. Until then source, target and outcome belong to the thread.
      copied.store(true, std::memory_order_release);
    });
  }
  // Only marks the job; onFrame erases it later, so the caller's reference outlives the callback.
  void finish(bool ok) {
    step = Step::Finished;
    if (done) done(ok);
  }
  ~Export() {
    // Destroying a joinable std::thread ends the program, so a job dropped in mid-copy waits here
    // for the copy to end.
    if (copier.joinable()) copier.join();
  }
};

struct DesktopSharing::Share {
  std::string path;
  std::function<void(bool)> done;
  std::unique_ptr<ShareSheet> sheet;
  bool finished = false;
};

const char* DesktopSharing::PermissionName(Permission permission) {
  switch (permission) {
    case Permission::Denied:
      return "Denied";
    case Permission::Granted:
      return "Granted";
    case Permission::ShouldAsk:
      return "ShouldAsk";
  }
  // Reached only by a value outside the enumerators.
  return "Denied";
}

// Sets replaceable defaults, called afresh for each job. saveWays, mailWays and folderShower are
// called unchecked and must not be empty; startFolder may be.
DesktopSharing::DesktopSharing() {
  saveWays = [] {
    std::vector<std::unique_ptr<SaveChooser>> ways;
    ways.push_back(std::make_unique<PortalSaveChooser>());
    ways.push_back(std::make_unique<ProgramSaveChooser>());
    return ways;
  };
  mailWays = [] {
    std::vector<std::unique_ptr<MailComposer>> ways;
    ways.push_back(std::make_unique<PortalMailComposer>());
    ways.push_back(std::make_unique<ProgramMailComposer>());
    return ways;
  };
  folderShower = [] { return std::make_unique<FolderShower>(); };
  startFolder = homeFolder;
}

// Defined here because deleting Export and Share through unique_ptr needs their complete types.
DesktopSharing::~DesktopSharing() = default;

DesktopSharing::Permission DesktopSharing::exportFile(const std::string& path,
                                                      std::function<void(bool)> done) {
  auto job = std::make_unique<Export>();
  job->source = path;
  job->done = std::move(done);
  if (path.empty() || !fs::exists(path)) {
    logWarning(path.empty() ? std::string("There is no recording to save yet.")
                            : "The recording to save is not there any more: " + path);
    job->step = Export::Step::FailedAtOnce;
    exports_.push_back(std::move(job));
    return Permission::Granted;
  }
  job->dialog = std::make_unique<SaveDialog>(saveWays());
  const std::string name = fs::fileName(path);
  const SaveQuestion question{"Save a copy of " + describe(path), name,
                              startFolder ? startFolder(name) : std::string()};
  if (!job->dialog->open(question)) {
    logWarning("The recording could not be saved: ", job->dialog->failure());
    job->step = Export::Step::FailedAtOnce;
  }
  // A job whose dialog did not open is queued as well, so that stepExport reports its failure
  // through `done`.
  exports_.push_back(std::move(job));
  return Permission::Granted;
}

void DesktopSharing::share(const std::string& text, const std::string& path,
                           std::function<void(bool)> done) {
  if (path.empty() || !fs::exists(path)) {
    logWarning(path.empty() ? std::string("There is no recording to share yet.")
                            : "The recording to share is not there any more: " + path);
    // Failures found in share call `done` before it returns, whereas exportFile leaves its answer
    // to onFrame.
    if (done) done(false);
    return;
  }
  auto job = std::make_unique<Share>();
  job->path = path;
  job->done = std::move(done);
  job->sheet = std::make_unique<ShareSheet>(mailWays());
  // Trailing spaces are cut from the subject only; the message keeps the text as given.
  std::string subject = text;
  while (!subject.empty() && subject.back() == ' ') subject.pop_back();
  if (!job->sheet->open({subject, text, path})) {
    logWarning("The recording could not be shared by e-mail: ", job->sheet->failure());
    offerFolder("It can still be taken from its folder: " + path, path);
    job->finished = true;
    if (job->done) job->done(false);
    return;
  }
  shares_.push_back(std::move(job));
}

void DesktopSharing::showInFolder(const std::string& path) {
  std::unique_ptr<FolderShower> shower = folderShower();
  if (!shower->show(path)) return;
  // Kept alive until onFrame's poll says it is no longer busy.
  showers_.push_back(std::move(shower));
}

// The pointer leads into prompts_, so it holds only until a prompt is added or answered.
const DesktopSharing::Prompt* DesktopSharing::prompt() const {
  return prompts_.empty() ? nullptr : &prompts_.front().prompt;
}

void DesktopSharing::answer(std::size_t choice) {
  if (prompts_.empty() || choice >= prompts_.front().prompt.choices.size()) return;
  // Taken out of the list before its callback runs, since the callback may add a prompt and so
  // reallocate the vector.
  PromptEntry entry = std::move(prompts_.front());
  prompts_.erase(prompts_.begin());
  if (entry.answered) entry.answered(choice);
}

bool DesktopSharing::busy() const {
  return !exports_.empty() || !shares_.empty() || !showers_.empty() || !prompts_.empty();
}

void DesktopSharing::ask(Prompt prompt, std::function<void(std::size_t)> answered) {
  prompts_.push_back({std::move(prompt), std::move(answered)});
}

void DesktopSharing::offerFolder(const std::string& text, const std::string& path) {
  ask({text, {"Open the folder", "Close"}}, [this, path](std::size_t choice) {
    if (choice == 0) showInFolder(path);
  });
}

void DesktopSharing::onFrame() {
  // By index: a finishing job's callback may start another one.
  for (std::size_t i = 0; i < exports_.size(); ++i) stepExport(*exports_[i]);
  for (std::size_t i = 0; i < shares_.size(); ++i) stepShare(*shares_[i]);
  // Erasing waits until both loops are done, which keeps indices and job references valid while
  // callbacks run.
  std::erase_if(exports_, [](const auto& job) { return job->step == Export::Step::Finished; });
  std::erase_if(shares_, [](const auto& job) { return job->finished; });
  for (auto it = showers_.begin(); it != showers_.end();) {
    const FolderShower::State state = (*it)->poll();
    if (state == FolderShower::State::Busy) {
      ++it;
      continue;
    }
    if (state == FolderShower::State::Failed)
      logWarning("Could not show the file: ", (*it)->failure());
    it = showers_.erase(it);
  }
}

void DesktopSharing::stepExport(Export& job) {
  switch (job.step) {
    case Export::Step::Asking: {
      const AskState state = job.dialog->poll();
      if (state == AskState::Open) return;
      if (state == AskState::Answered) {
        const SaveChooser* chooser = job.dialog->answered();
        job.target = chooser->path();
        job.copy(chooser->confirmsReplacing() ? Replacing::Agreed : Replacing::Never);
      } else if (state == AskState::Cancelled) {
        logInfo("Saving ", fs::fileName(job.source), " was cancelled");
        job.finish(false);
      } else {
        logWarning("The recording could not be saved: ", job.dialog->failure());
        job.finish(false);
      }
      return;
    }
    case Export::Step::Copying: {
      if (!job.copied.load(std::memory_order_acquire)) return;
      job.copier.join();
      switch (job.outcome.kind) {
        case CopyOutcome::Kind::Copied:
          logForUser("Saved a copy of ", job.source, " to ", job.target);
          offerFolder("Saved a copy to " + job.target, job.target);
          job.finish(true);
          break;
        case CopyOutcome::Kind::TargetExists:
          job.step = Export::Step::Replace;
          ask({"\"" + fs::fileName(job.target) + "\" already exists in " +
                   folderOfFile(job.target) + ". Replace it?",
               {"Replace", "Keep it"}},
              [&job](std::size_t choice) {
                if (choice == 0) {
                  job.copy(Replacing::Agreed);
                } else {
                  logInfo("Kept ", job.target, "; nothing was saved");
                  job.finish(false);
                }
              });
          break;
        case CopyOutcome::Kind::Failed:
          logWarning("The recording could not be saved: ", job.outcome.error);
          job.finish(false);
          break;
      }
      return;
    }
    case Export::Step::FailedAtOnce:
      job.finish(false);
      return;
    case Export::Step::Replace:
    case Export::Step::Finished:
      return;
  }
}

// Every ending offers the folder, but only Answered reports true; a cancelled e-mail gets a
// message without a warning.
void DesktopSharing::stepShare(Share& job) {
  if (job.finished) return;
  const AskState state = job.sheet->poll();
  if (state == AskState::Open) return;
  job.finished = true;
  const bool ok = state == AskState::Answered;
  if (ok) {
    logInfo("Handed ", job.path, " to ", job.sheet->answered()->name());
    offerFolder(
        "Attached " + fs::fileName(job.path) + " to a new e-mail. It is also in its folder.",
        job.path);
  } else if (state == AskState::Cancelled) {
    offerFolder("The e-mail was not sent. The recording is in its folder: " + job.path, job.path);
  } else {
    logWarning("The recording could not be shared by e-mail: ", job.sheet->failure());
    offerFolder("It can still be taken from its folder: " + job.path, job.path);
  }
  if (job.done) job.done(ok);
}

}  // namespace orbitone
