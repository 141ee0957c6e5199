/*
 * Forks, restarts the running test binary through /proc/self/exe on one chosen test, polls for its
 * marker file, then kills and reaps it.
 */
#include "support/KilledChild.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace orbitone::test {

KilledChildRun runChildUntilMarker(const std::string& childTest, const char* dirVariable,
                                   const std::string& dir, const std::string& markerPath) {
  KilledChildRun run;
  // Everything the child needs is made before the fork: it only sets, redirects and execs.
  const std::string filter = "--gtest_filter=" + childTest;
  const pid_t child = fork();
  if (child == -1) return run;
  if (child == 0) {
    setenv(dirVariable, dir.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execl("/proc/self/exe", "child", "--gtest_also_run_disabled_tests", filter.c_str(), nullptr);
    // Reached only if execl fails; _exit skips the parent's exit handlers and buffered output
    // copied by the fork.
    _exit(127);
  }
  run.started = true;
  // 12000 waits of 5 ms make the one-minute limit.
  for (int i = 0; i < 12000 && !std::filesystem::exists(markerPath); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  run.markerSeen = std::filesystem::exists(markerPath);
  // False if the child had already ended by itself, since the kill then changes nothing.
  run.killedBySignal = WIFSIGNALED(status);
  return run;
}

}  // namespace orbitone::test
