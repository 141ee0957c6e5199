#pragma once
// One song file opened for decoding. Opening never blocks (a pipe named like a song would wait
// for a writer for ever) and anything but a regular file is refused on the descriptor itself,
// so no check can be raced. Reads stop when the load is cancelled, and, once a budget is armed,
// when the decoder has read too far without finding sound: a file of zeros named .mp3 makes the
// MP3 reader gather bytes for ever in search of a frame.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/SongProblem.h"

struct AVIOContext;

namespace orbitone {

class SongFile {
 public:
  // How far the decoder may read past the last sound it found before the file is given up.
  static constexpr std::int64_t kReadWithoutSoundLimit = std::int64_t{16} << 20;

  SongFile() = default;
  ~SongFile();
  SongFile(const SongFile&) = delete;
  SongFile& operator=(const SongFile&) = delete;

  // Opens `path` for reading; SongProblem::None on success, else why not (errorNumber() holds
  // the errno behind Gone, PermissionDenied and CannotOpen). `cancel` stops later reads.
  SongProblem open(const std::string& path, const std::atomic<bool>* cancel);
  int errorNumber() const { return errno_; }
  std::string errorText() const;
  std::int64_t size() const { return size_; }
  int descriptor() const { return fd_; }

  // Plain reads and seeks for decoders that take callbacks: bytes read (0 at the end), or -1
  // with errorNumber() set (ECANCELED for a cancel, EFBIG once the budget is spent).
  long read(void* into, std::size_t bytes);
  std::int64_t seek(std::int64_t offset, int whence);
  std::int64_t tell() const;

  // Starts (or restarts) counting what is read against `limit`.
  void armReadBudget(std::int64_t limit = kReadWithoutSoundLimit);
  // The decoder found sound: the count starts again from here.
  void foundSound() { readSinceSound_ = 0; }
  bool gaveUp() const { return gaveUp_; }
  // A read or a seek reached the end of the file.
  bool reachedEnd() const;
  bool readFailed() const { return readErrno_ != 0; }
  int readErrorNumber() const { return readErrno_; }
  // The first `bytes` bytes of the file (fewer for a short file), read without moving.
  std::string head(std::size_t bytes) const;

  // An FFmpeg reader over this file, made on first use and owned by it.
  AVIOContext* io();

 private:
  int fd_ = -1;
  int errno_ = 0;
  int readErrno_ = 0;
  std::int64_t size_ = 0;
  const std::atomic<bool>* cancel_ = nullptr;
  bool budgetArmed_ = false;
  bool gaveUp_ = false;
  bool reachedEnd_ = false;
  std::int64_t readSinceSound_ = 0;
  std::int64_t readLimit_ = kReadWithoutSoundLimit;
  AVIOContext* io_ = nullptr;
};

}  // namespace orbitone
