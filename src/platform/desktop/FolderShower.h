#pragma once
// Showing a file in the file manager, with the file picked out where the file manager can
// (its D-Bus ShowItems), or its folder opened by the desktop's opener (xdg-open, or a stand-in)
// otherwise. Runs beside the frame loop; poll() once per frame.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace orbitone {

class FolderShower {
 public:
  enum class State { Idle, Busy, Shown, Failed };

  // `opener` empty: "xdg-open"; `busAddress` empty: the session bus.
  explicit FolderShower(std::vector<std::string> opener = {}, std::string busAddress = {});
  ~FolderShower();
  FolderShower(const FolderShower&) = delete;
  FolderShower& operator=(const FolderShower&) = delete;

  bool show(const std::string& file);
  State poll();
  State state() const { return state_; }
  // How it was shown ("the file manager", "xdg-open").
  const std::string& shownBy() const { return shownBy_; }
  const std::string& failure() const { return failure_; }

 private:
  void openFolder();

  std::vector<std::string> opener_;
  std::string busAddress_;
  std::string file_;
  State state_ = State::Idle;
  std::thread asking_;
  std::atomic<int> busAnswer_{0};  // 0 waiting, 1 shown, 2 not there
  std::string busError_;
  ChildProcess process_;
  bool opening_ = false;
  std::string shownBy_;
  std::string failure_;
};

// The folder that holds `path` ("/a/b.mp4" -> "/a").
std::string folderOfFile(const std::string& path);

}  // namespace orbitone
