#pragma once
// The desktop's file chooser, run as a helper program beside the frame loop: open() returns at
// once, poll() once per frame tells when the user has answered. The chooser is zenity; any
// program that prints one chosen path per line and exits 0 (1 for a cancel) serves as well.
#include <string>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace orbitone {

class FileChooser {
 public:
  enum class State { Idle, Open, Chosen, Cancelled, Failed };

  // zenity choosing several MP3 files, one path per line on its output. Paths may hold any
  // character but a line break, so '|' (zenity's default separator) is not used.
  static std::vector<std::string> zenityCommand(const std::string& title);

  explicit FileChooser(std::vector<std::string> command);
  // A chooser still open is closed with its owner.
  ~FileChooser() = default;

  // Starts the chooser unless one is open. False (state Failed) when it cannot start.
  bool open();
  // Non-blocking. Once the chooser has ended, the state is Chosen, Cancelled or Failed and
  // stays so until the next open().
  State poll();

  State state() const { return state_; }
  bool isOpen() const { return state_ == State::Open; }
  // The chosen paths, in the chooser's order (Chosen only).
  const std::vector<std::string>& paths() const { return paths_; }
  // What went wrong, readable by a user (Failed only).
  const std::string& failure() const { return failure_; }

 private:
  void finish();

  std::vector<std::string> command_;
  ChildProcess process_;
  State state_ = State::Idle;
  std::vector<std::string> paths_;
  std::string failure_;
};

// Splits a chooser's output at line breaks, dropping empty lines and a trailing '\r'.
std::vector<std::string> splitChosenPaths(const std::string& output);

}  // namespace orbitone
