#include "platform/audio/SongFile.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace orbitone {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;

int readForLibrary(void* opaque, std::uint8_t* into, int bytes) {
  auto* file = static_cast<SongFile*>(opaque);
  const long got = file->read(into, static_cast<std::size_t>(bytes));
  if (got > 0) return static_cast<int>(got);
  if (got == 0) return AVERROR_EOF;
  // A spent budget reads as the end of the file: what decoded so far is kept, as for any file
  // cut short, and the decoder learns why from gaveUp().
  if (file->gaveUp()) return AVERROR_EOF;
  if (file->readErrorNumber() == ECANCELED) return AVERROR_EXIT;
  return AVERROR(file->readErrorNumber());
}

std::int64_t seekForLibrary(void* opaque, std::int64_t offset, int whence) {
  auto* file = static_cast<SongFile*>(opaque);
  if (whence & AVSEEK_SIZE) return file->size();
  const std::int64_t at = file->seek(offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(file->errorNumber() ? file->errorNumber() : EINVAL) : at;
}

}  // namespace

SongFile::~SongFile() {
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  if (fd_ >= 0) ::close(fd_);
}

SongProblem SongFile::open(const std::string& path, const std::atomic<bool>* cancel) {
  cancel_ = cancel;
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    errno_ = errno;
    return songProblemForErrno(errno_);
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    errno_ = errno;
    return SongProblem::CannotOpen;
  }
  if (S_ISDIR(info.st_mode)) return SongProblem::Folder;
  if (!S_ISREG(info.st_mode)) return SongProblem::NotAFile;
  // A regular file never blocks, but reads should not see the flag on some file systems.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  size_ = info.st_size;
  return info.st_size == 0 ? SongProblem::Empty : SongProblem::None;
}

std::string SongFile::errorText() const {
  return errno_ ? plainErrnoText(errno_) : std::string();
}

long SongFile::read(void* into, std::size_t bytes) {
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
    readErrno_ = ECANCELED;
    return -1;
  }
  if (budgetArmed_ && readSinceSound_ >= readLimit_) {
    gaveUp_ = true;
    return -1;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, into, bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      readErrno_ = errno;
      return -1;
    }
    if (got == 0) reachedEnd_ = true;
    readSinceSound_ += got;
    return static_cast<long>(got);
  }
}

std::int64_t SongFile::seek(std::int64_t offset, int whence) {
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (at < 0) {
    errno_ = errno;
    return -1;
  }
  // A reader skipping a part that runs past the end (a cut-off file's data) has reached it too.
  if (at >= size_) reachedEnd_ = true;
  return at;
}

std::int64_t SongFile::tell() const {
  return ::lseek(fd_, 0, SEEK_CUR);
}

bool SongFile::reachedEnd() const {
  // The library's reader may have skipped to the end within what it had already read.
  return reachedEnd_ || (io_ && avio_tell(io_) >= size_);
}

void SongFile::armReadBudget(std::int64_t limit) {
  budgetArmed_ = true;
  readLimit_ = limit;
  readSinceSound_ = 0;
}

std::string SongFile::head(std::size_t bytes) const {
  std::string out(bytes, '\0');
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::pread(fd_, out.data() + got, bytes - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

AVIOContext* SongFile::io() {
  if (io_) return io_;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  if (!buffer) throw std::bad_alloc();
  io_ =
      avio_alloc_context(buffer, kIoBufferBytes, 0, this, readForLibrary, nullptr, seekForLibrary);
  if (!io_) {
    av_free(buffer);
    throw std::bad_alloc();
  }
  return io_;
}

}  // namespace orbitone
