#pragma once
// Something the desktop asks the user beside the frame loop (where to save a file, an e-mail
// to send): open() returns at once and poll() once per frame tells when the user has answered.
// A way of asking that this desktop does not have says Unavailable, so FirstAvailable can go on
// to the next way.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace orbitone {

enum class AskState { Idle, Open, Answered, Cancelled, Unavailable, Failed };

class DesktopAsk {
 public:
  virtual ~DesktopAsk() = default;
  virtual AskState poll() = 0;
  // A short name for messages ("the desktop portal", "zenity").
  virtual std::string name() const = 0;

  AskState state() const { return state_; }
  // Why it is Unavailable or Failed, readable by a user.
  const std::string& failure() const { return failure_; }

 protected:
  AskState state_ = AskState::Idle;
  std::string failure_;
};

// Tries each way in turn (`Ask::open(question)`) until one is there and answers. Open until a
// way gives Answered, Cancelled or Failed; Failed with every reason when none is there.
template <typename Ask>
class FirstAvailable {
 public:
  using Question = typename Ask::Question;

  explicit FirstAvailable(std::vector<std::unique_ptr<Ask>> ways) : ways_(std::move(ways)) {}

  bool open(const Question& question) {
    if (state_ == AskState::Open) return false;
    question_ = question;
    failure_.clear();
    unavailable_.clear();
    return openFrom(0);
  }

  AskState poll() {
    if (state_ != AskState::Open) return state_;
    Ask& way = *ways_[current_];
    const AskState answered = way.poll();
    if (answered == AskState::Open || answered == AskState::Idle) return state_;
    if (answered == AskState::Unavailable) {
      logInfo(way.name(), " is not available (", way.failure(), "); trying the next way");
      unavailable_.push_back(way.name() + ": " + way.failure());
      openFrom(current_ + 1);
      return state_;
    }
    if (answered == AskState::Failed) failure_ = way.failure();
    state_ = answered;
    return state_;
  }

  AskState state() const { return state_; }
  const std::string& failure() const { return failure_; }
  // The way that answered, cancelled or failed; nullptr while open or when none was there.
  const Ask* answered() const {
    return state_ != AskState::Open && current_ < ways_.size() ? ways_[current_].get() : nullptr;
  }

 private:
  bool openFrom(std::size_t index) {
    for (current_ = index; current_ < ways_.size(); ++current_) {
      Ask& way = *ways_[current_];
      if (way.open(question_)) {
        state_ = AskState::Open;
        return true;
      }
      if (way.state() == AskState::Failed) {
        state_ = AskState::Failed;
        failure_ = way.failure();
        return false;
      }
      unavailable_.push_back(way.name() + ": " + way.failure());
    }
    state_ = AskState::Failed;
    failure_ = "nothing on this desktop could do it";
    for (const std::string& reason : unavailable_) failure_ += "; " + reason;
    return false;
  }

  std::vector<std::unique_ptr<Ask>> ways_;
  std::size_t current_ = 0;
  Question question_;
  AskState state_ = AskState::Idle;
  std::string failure_;
  std::vector<std::string> unavailable_;
};

}  // namespace orbitone
