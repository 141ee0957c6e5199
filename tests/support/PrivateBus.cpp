/*
 * The constructor spawns the bus with its standard output on a pipe and blocks until the first
 * line, the address, has come through; the destructor signals the process group and reaps its
 * leader. A failed pipe or spawn leaves the group id at -1 and the address empty, so destruction
 * then does nothing. The scope class changes only this process's environment and does not depend
 * on the bus object.
 */
#include "support/PrivateBus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace orbitone::test {

PrivateBus::PrivateBus() {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The daemon's complaints about resource limits are not the test's business.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid its group id, which is why that pid can later be negated for
  // kill().
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> argv = {"dbus-run-session", "--", "sh", "-c",
                                   "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec sleep 600"};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // While the parent held this write end, the read below could not see end of file if the child
  // exited without printing.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return;
  }
  group_ = pid;
  char c = 0;
  std::string line;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  address_ = line;
}

PrivateBus::~PrivateBus() {
  if (group_ <= 0) return;
  kill(-group_, SIGTERM);
  int status = 0;
  waitpid(group_, &status, 0);
}

SessionAddressScope::SessionAddressScope(const std::string& address) {
  if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
    had_ = true;
    old_ = old;
  }
  if (address.empty())
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

SessionAddressScope::~SessionAddressScope() {
  if (had_)
    setenv("DBUS_SESSION_BUS_ADDRESS", old_.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace orbitone::test
