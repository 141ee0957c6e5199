#pragma once
// A helper program run beside the frame loop: started from an argument vector (no shell ever
// sees the arguments), its output and error text read without blocking, its exit reaped when
// it ends. The frame loop calls poll() once per frame and never waits for the child.
#include <sys/types.h>

#include <string>
#include <vector>

namespace orbitone {

class ChildProcess {
 public:
  enum class Status { NotStarted, Running, Exited, Killed, FailedToStart };

  ChildProcess() = default;
  // Ends a child still running (SIGTERM, SIGKILL after a second), so no helper outlives its
  // owner.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // argv[0] is looked up on PATH. False (status FailedToStart, reason in error()) when it
  // cannot be started; ignored (false) while a child is still running.
  bool start(const std::vector<std::string>& argv);
  // Reads what the child wrote since the last call and reaps it once both streams are closed
  // and it has exited. Returns the status after that.
  Status poll();
  // Asks a running child to end; poll() reaps it later.
  void terminate();

  Status status() const { return status_; }
  bool running() const { return status_ == Status::Running; }
  // Valid once Exited.
  int exitCode() const { return exitCode_; }
  const std::string& output() const { return output_; }
  const std::string& errorText() const { return errorText_; }
  // Why the child could not start, or which signal ended it.
  const std::string& error() const { return error_; }

 private:
  // False once the stream is closed.
  static bool drain(int& fd, std::string& into);
  void closeStreams();
  void reap(int waitStatus);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  Status status_ = Status::NotStarted;
  int exitCode_ = 0;
  std::string output_;
  std::string errorText_;
  std::string error_;
};

}  // namespace orbitone
