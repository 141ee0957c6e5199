#pragma once
// The desktop portal's file chooser, reached over the session bus on a worker thread of its
// own: open() returns at once, poll() once per frame tells when the user has answered. When
// there is no session bus, or nothing on it answers as a portal, the state says Unavailable
// so the caller can try another chooser.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/BusValue.h"
#include "platform/dialogs/PickerRequest.h"

namespace orbitone {

class PortalChooser {
 public:
  enum class State { Idle, Open, Chosen, Cancelled, Unavailable, Failed };

  PortalChooser() = default;
  // Ends a conversation still going (the portal is told to close its dialog).
  ~PortalChooser();
  PortalChooser(const PortalChooser&) = delete;
  PortalChooser& operator=(const PortalChooser&) = delete;

  // False while one is open.
  bool open(const PickerRequest& request);
  State poll();
  bool isOpen() const { return poll_ == State::Open; }
  // Chosen: local paths in the chooser's order.
  const std::vector<std::string>& paths() const { return paths_; }
  // Unavailable or Failed: why, in plain words.
  const std::string& failure() const { return failure_; }

  // The options of an OpenFile call for `request` (exposed for tests).
  static std::vector<std::pair<std::string, BusValue>> options(const PickerRequest& request,
                                                               const std::string& token);

 private:
  void converse(PickerRequest request);
  void finish(State state, std::vector<std::string> paths, std::string failure);

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;  // guards the answer handed from the worker
  bool answered_ = false;
  State answer_ = State::Idle;
  std::vector<std::string> answerPaths_;
  std::string answerFailure_;

  State poll_ = State::Idle;
  std::vector<std::string> paths_;
  std::string failure_;
};

}  // namespace orbitone
