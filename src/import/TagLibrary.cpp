#include "import/TagLibrary.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioProbe.h"
#include "platform/storage/FileSystem.h"
#include "player/SongTrouble.h"

namespace orbitone {

TagLibrary::TagLibrary() : reader_([this] { run(); }) {}

TagLibrary::~TagLibrary() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  reader_.join();
}

const AudioTags* TagLibrary::find(const std::string& path) {
  if (auto it = known_.find(path); it != known_.end()) return &it->second;
  if (asked_.emplace(path, true).second) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(path);
    }
    wake_.notify_one();
  }
  return nullptr;
}

const std::string* TagLibrary::troubleOf(const std::string& path) const {
  const auto it = trouble_.find(path);
  return it == trouble_.end() ? nullptr : &it->second;
}

bool TagLibrary::collect() {
  std::vector<Read> finished;
  {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return false;
    finished.swap(done_);
  }
  for (Read& read : finished) {
    if (!read.trouble.empty()) trouble_[read.path] = std::move(read.trouble);
    known_[read.path] = std::move(read.tags);
  }
  ++version_;
  return true;
}

void TagLibrary::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TagLibrary::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    Read read{path, {}, {}};
    if (std::optional<AudioTags> tags = readAudioTags(path)) {
      read.tags = std::move(*tags);
      // Headers that read well can still hold sound that does not decode.
      if (!probeAudioFile(path, audioTypeForName(fs::fileName(path))).readable)
        read.trouble = kSongHoldsNoAudio;
    } else {
      read.trouble = plainSongTrouble(path);
    }
    lock.lock();
    done_.push_back(std::move(read));
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace orbitone
