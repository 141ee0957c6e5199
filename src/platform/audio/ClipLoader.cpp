#include "platform/audio/ClipLoader.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/FileUrl.h"
#include "platform/audio/SongProblem.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

// Shared by the request handle and the worker that decodes it, so neither waits for the other
// to go away.
struct ClipLoadState {
  std::string path;
  AudioType type = AudioType::Unknown;
  std::string clipName;

  std::atomic<float> progress{0.0f};
  std::atomic<bool> done{false};
  std::atomic<bool> cancel{false};
  // A long song plays while it is still counted: the count stops at exit, or once the clip
  // was taken and then let go by everyone but this state. `stopReads` interrupts the file's
  // reads: set by a cancel only while the request is not done, and at exit.
  std::atomic<bool> stopReads{false};
  std::atomic<bool> taken{false};
  // Written once before `done` is set; read only after.
  ClipRef clip;
  std::string error;
  std::string warning;

  std::mutex mutex;
  std::condition_variable finished;

  // The release store pairs with the acquire load in done(), so a thread that sees true also sees
  // the three fields written above it. Storing it under the mutex keeps wait() from testing the
  // flag, missing the notification and then sleeping for good.
  void finish(DecodeResult result) {
    {
      std::lock_guard lock(mutex);
      clip = std::move(result.clip);
      error = std::move(result.error);
      warning = std::move(result.warning);
      done.store(true, std::memory_order_release);
    }
    finished.notify_all();
  }
};

namespace {

// error() and warning() return references, so the "nothing yet" answer needs a string that
// outlives the call.
const std::string kNoText;

// The decode workers: started with the first request, stopped (cancelling what is left) when
// the process ends. The queue itself is never destroyed: a worker stuck in a read the cancel
// cannot reach (a file system that stopped answering) is left behind rather than waited for,
// and may still touch the queue until the process is gone.
class DecodeQueue {
 public:
  // How long the end of the process waits for the decodes it cancelled.
  static constexpr std::chrono::seconds kStopWait{2};

  static DecodeQueue& instance() {
    // The log is made first so it outlives the workers that may write to it.
    DevLog::instance();
    static DecodeQueue* queue = new DecodeQueue;
    static Stopper stopper{queue};
    return *queue;
  }

  void submit(std::shared_ptr<ClipLoadState> state) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        state->finish({nullptr, "load cancelled", {}});
        return;
      }
      if (workers_.empty())
        for (int i = 0; i < ClipLoader::kDecodeWorkers; ++i) {
          ++liveWorkers_;
          workers_.emplace_back([this] { work(); });
        }
      waiting_.push_back(std::move(state));
    }
    wake_.notify_one();
  }

  void stop() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    for (auto& state : waiting_) state->cancel.store(true, std::memory_order_relaxed);
    for (auto& state : running_)
      if (state) {
        state->cancel.store(true, std::memory_order_relaxed);
        state->stopReads.store(true, std::memory_order_relaxed);
      }
    wake_.notify_all();
    const bool allStopped =
        stopped_.wait_for(lock, kStopWait, [this] { return liveWorkers_ == 0; });
    lock.unlock();
    for (auto& worker : workers_) {
      if (allStopped)
        worker.join();
      else
        worker.detach();
    }
    if (!allStopped) logWarning("a song was still being read at exit; not waiting for it");
  }

 private:
  struct Stopper {
    DecodeQueue* queue;
    ~Stopper() { queue->stop(); }
  };

  void work() {
    std::size_t slot = 0;
    {
      std::lock_guard lock(mutex_);
      slot = running_.size();
      running_.emplace_back();
    }
    for (;;) {
      std::shared_ptr<ClipLoadState> state;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) {
          --liveWorkers_;
          stopped_.notify_all();
          return;
        }
        state = std::move(waiting_.front());
        waiting_.pop_front();
        running_[slot] = state;
      }
      if (state->cancel.load(std::memory_order_relaxed)) {
        state->finish({nullptr, "load cancelled", {}});
      } else {
        ClipLoadState& s = *state;
        const StreamHandOver handOver{.start =
                                          [&s](const ClipRef& clip) {
                                            s.finish({clip, {}, {}});
                                          },
                                      .wanted =
                                          [&s](const ClipRef& clip) {
                                            // Held here, by the state and by the decode: nobody
                                            // plays it.
                                            return !s.taken.load(std::memory_order_acquire) ||
                                                   clip.use_count() > 2;
                                          },
                                      .stop = &s.stopReads};
        DecodeResult result =
            decodeAudioFile(s.path, s.type, s.clipName, &s.progress, &s.cancel, &handOver);
        if (!s.done.load(std::memory_order_acquire))
          s.finish(std::move(result));
        else if (!result.warning.empty())
          logWarning(result.warning);  // found by the count, after the song started
      }
      std::lock_guard lock(mutex_);
      running_[slot].reset();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<ClipLoadState>> waiting_;
  std::vector<std::shared_ptr<ClipLoadState>> running_;  // one slot per worker
  std::vector<std::thread> workers_;
  std::condition_variable stopped_;
  int liveWorkers_ = 0;
  bool stopping_ = false;
};

}  // namespace

ClipLoadRequest::ClipLoadRequest(std::shared_ptr<ClipLoadState> state) : state_(std::move(state)) {}

ClipLoadRequest::~ClipLoadRequest() {
  cancel();
}

float ClipLoadRequest::progress() const {
  return state_->progress.load(std::memory_order_relaxed);
}

bool ClipLoadRequest::done() const {
  return state_->done.load(std::memory_order_acquire);
}

const std::string& ClipLoadRequest::error() const {
  return done() ? state_->error : kNoText;
}

const std::string& ClipLoadRequest::warning() const {
  return done() ? state_->warning : kNoText;
}

ClipRef ClipLoadRequest::clip() const {
  if (!done()) return nullptr;
  state_->taken.store(true, std::memory_order_release);
  return state_->clip;
}

void ClipLoadRequest::cancel() {
  state_->cancel.store(true, std::memory_order_relaxed);
  // Under the lock `finish` takes: a long song handed over to play keeps being counted.
  std::lock_guard lock(state_->mutex);
  if (!state_->done.load(std::memory_order_acquire))
    state_->stopReads.store(true, std::memory_order_relaxed);
}

// Reports that a cancel was asked for, not how the load ended: a request that had finished keeps
// its clip and still answers true here after cancel().
bool ClipLoadRequest::cancelled() const {
  return state_->cancel.load(std::memory_order_relaxed);
}

void ClipLoadRequest::release() {
  cancel();
  wait();
}

void ClipLoadRequest::wait() {
  std::unique_lock lock(state_->mutex);
  state_->finished.wait(lock, [this] { return state_->done.load(std::memory_order_acquire); });
}

std::shared_ptr<ClipLoadRequest> ClipLoader::load(const std::string& url, AudioType type) {
  auto state = std::make_shared<ClipLoadState>();
  std::shared_ptr<ClipLoadRequest> request(new ClipLoadRequest(state));
  const auto path = pathFromFileUrl(url);
  if (!path) {
    state->finish({nullptr, "unsupported address: " + url, {}});
    return request;
  }
  const std::string name = fs::fileName(*path);
  // What can be told without opening fails at once; the decoder checks again on the file it
  // opens, in case it changed meanwhile.
  struct stat info {};
  SongProblem problem = SongProblem::None;
  int error = 0;
  if (::stat(path->c_str(), &info) != 0) {
    error = errno;
    problem = songProblemForErrno(error);
  } else if (S_ISDIR(info.st_mode)) {
    problem = SongProblem::Folder;
  } else if (!S_ISREG(info.st_mode)) {
    problem = SongProblem::NotAFile;
  }
  if (problem != SongProblem::None) {
    state->finish({nullptr, songProblemText(problem, name, plainErrnoText(error)), {}});
    return request;
  }
  state->path = *path;
  state->type = type;
  state->clipName = std::filesystem::path(*path).stem().string();
  DecodeQueue::instance().submit(std::move(state));
  return request;
}

}  // namespace orbitone
