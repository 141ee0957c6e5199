#include "platform/process/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace orbitone {

namespace {

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    // A polite end first; a child that ignores it for a second is killed, so closing the app
    // never hangs on a helper.
    kill(pid_, SIGTERM);
    int waitStatus = 0;
    bool reaped = false;
    for (int tries = 0; tries < 100 && !reaped; ++tries) {
      reaped = waitpid(pid_, &waitStatus, WNOHANG) == pid_;
      if (!reaped) usleep(10'000);
    }
    if (!reaped) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &waitStatus, 0);
    }
  }
  closeStreams();
}

bool ChildProcess::start(const std::vector<std::string>& argv) {
  if (running() || argv.empty()) return false;
  output_.clear();
  errorText_.clear();
  error_.clear();
  exitCode_ = 0;

  // Only our ends are non-blocking: a helper whose stdout would not block loses whatever it
  // writes while the pipe is full (a slow frame, a loaded machine) instead of waiting for us.
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    status_ = Status::FailedToStart;
    return false;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    close(out[0]);
    close(out[1]);
    status_ = Status::FailedToStart;
    return false;
  }

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    error_ = argv[0] + ": " + std::strerror(rc);
    status_ = Status::FailedToStart;
    return false;
  }
  fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
  fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  outFd_ = out[0];
  errFd_ = err[0];
  status_ = Status::Running;
  return true;
}

bool ChildProcess::drain(int& fd, std::string& into) {
  if (fd < 0) return false;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      into.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    closeFd(fd);  // end of stream, or an error that ends it
    return false;
  }
}

ChildProcess::Status ChildProcess::poll() {
  if (status_ != Status::Running) return status_;
  drain(outFd_, output_);
  drain(errFd_, errorText_);
  // A child that closed its streams may still be running (or have handed them to its own
  // children), so the exit is asked for separately, without waiting.
  int waitStatus = 0;
  const pid_t done = waitpid(pid_, &waitStatus, WNOHANG);
  if (done == pid_) {
    // Whatever it wrote just before exiting is still in the pipes.
    drain(outFd_, output_);
    drain(errFd_, errorText_);
    reap(waitStatus);
  } else if (done < 0 && errno != EINTR) {
    error_ = std::string("waitpid: ") + std::strerror(errno);
    pid_ = -1;
    closeStreams();
    status_ = Status::Killed;
  }
  return status_;
}

void ChildProcess::reap(int waitStatus) {
  pid_ = -1;
  closeStreams();
  if (WIFEXITED(waitStatus)) {
    exitCode_ = WEXITSTATUS(waitStatus);
    status_ = Status::Exited;
  } else {
    const int signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
    error_ =
        std::string("ended by signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")";
    status_ = Status::Killed;
  }
}

void ChildProcess::terminate() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

void ChildProcess::closeStreams() {
  closeFd(outFd_);
  closeFd(errFd_);
}

}  // namespace orbitone
