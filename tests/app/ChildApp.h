#pragma once
// The real orbitone executable as a child process, talked to through its stdin and stdout.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/control/ControlError.h"

namespace orbitone::test {

class ChildApp {
 public:
  // Starts ORBITONE_APP_EXE with `args`; its stderr goes to `stderrFile`. A `fileSizeLimit`
  // (bytes, 0 for none) makes every write past it fail as on a full disk.
  ChildApp(const std::vector<std::string>& args, const std::string& stderrFile,
           long fileSizeLimit = 0);
  ~ChildApp();
  ChildApp(const ChildApp&) = delete;
  ChildApp& operator=(const ChildApp&) = delete;

  void send(const std::string& line);
  // The next answer line; nullopt at end of output (or when none comes within a minute, so a
  // hung app fails the test instead of hanging it).
  std::optional<std::string> readLine();
  // Sends one request and parses its answer.
  Json request(const Json& request);
  void closeInput();
  // Waits for the exit; the exit code, or -1 when killed by a signal.
  int wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
  bool exited_ = false;
  int status_ = 0;
};

// Runs the executable to its end with no input; returns its exit code and stdout.
struct RunResult {
  int exitCode;
  std::string out;
  std::string err;
};
RunResult runApp(const std::vector<std::string>& args, const std::string& scratchDir,
                 long fileSizeLimit = 0);

}  // namespace orbitone::test
