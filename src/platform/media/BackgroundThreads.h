#pragma once
// Encoder threads outlive the recorder objects that started them (finishing a file goes on after
// the caller dropped its recorder). They are kept here and joined at exit, so a file being
// completed when the app quits is still completed.
#include <atomic>
#include <memory>
#include <thread>

namespace orbitone {

class BackgroundThreads {
 public:
  // Takes the thread; it must end by itself and set `ended` as its last step, which lets later
  // adoptions reap it.
  static void adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended);
  // Blocks until every adopted thread has ended. Used at exit and by tests.
  static void joinAll();
};

}  // namespace orbitone
