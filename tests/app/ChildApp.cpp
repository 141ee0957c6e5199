/*
 * Runs the app as a child process behind two pipes and exchanges one line of text per message. The
 * constructor forks, connects the child's stdin and stdout to the pipes and its stderr to a file;
 * sending and reading then use the parent's ends. Closing the input tells the app that no more
 * requests come. The exit status is collected by wait or, for an app still running, by the
 * destructor after a kill.
 */
#include "app/ChildApp.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orbitone::test {

ChildApp::ChildApp(const std::vector<std::string>& args, const std::string& stderrFile,
                   long fileSizeLimit) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv{ORBITONE_APP_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // These pointers refer into argv's strings, so argv must not change before execv, which also
  // needs the closing null.
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, STDERR_FILENO);
    // A child that kept toChild[1] open would never see the end of its own stdin.
    close(toChild[0]);
    close(toChild[1]);
    close(fromChild[0]);
    close(fromChild[1]);
    if (fileSizeLimit > 0) {
      // The write fails with EFBIG instead of the signal killing the app.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(cargv[0], cargv.data());
    // _exit skips the exit handlers and stream buffers copied from the test process.
    _exit(127);
  }
  close(toChild[0]);
  // While the parent held this write end, readLine could not reach the end of output.
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  signal(SIGPIPE, SIG_IGN);  // writing to an app that quit must fail, not kill the test
}

ChildApp::~ChildApp() {
  closeInput();
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (out_ >= 0) close(out_);
}

void ChildApp::send(const std::string& line) {
  std::string data = line + "\n";
  const char* p = data.data();
  std::size_t left = data.size();
  // write may take just part of a long line, so the rest is sent in further rounds.
  while (left > 0) {
    ssize_t n = write(in_, p, left);
    if (n <= 0) throw std::runtime_error("the app stopped reading");
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

std::optional<std::string> ChildApp::readLine() {
  // One read can bring part of a line or several lines; what follows the newline waits in buffer_
  // for the next call.
  for (;;) {
    auto newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, 60'000) <= 0) return std::nullopt;
    char chunk[4096];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

Json ChildApp::request(const Json& req) {
  send(req.dump());
  auto line = readLine();
  if (!line) throw std::runtime_error("no answer to " + req.dump());
  return Json::parse(*line);
}

void ChildApp::closeInput() {
  if (in_ >= 0) close(in_);
  // The reset makes a second call, such as the destructor's, do nothing.
  in_ = -1;
}

int ChildApp::wait() {
  if (!exited_) {
    waitpid(pid_, &status_, 0);
    exited_ = true;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

RunResult runApp(const std::vector<std::string>& args, const std::string& scratchDir,
                 long fileSizeLimit) {
  std::string errFile = scratchDir + "/stderr.txt";
  ChildApp app(args, errFile, fileSizeLimit);
  app.closeInput();
  std::string out;
  while (auto line = app.readLine()) out += *line + "\n";
  // The output is drained before waiting, so the app cannot block on a full pipe; stderr is read
  // after the exit, when it is complete.
  int code = app.wait();
  std::ifstream err(errFile);
  std::stringstream errText;
  errText << err.rdbuf();
  return {code, out, errText.str()};
}

}  // namespace orbitone::test
