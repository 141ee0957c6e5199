/*
 * Makes one run's own folder and deletes it when the run ends. The constructor creates the root,
 * takes a root-wide lock, sweeps away folders whose lock is free, then makes and locks a new one.
 * path_ is set last, after each step has worked, so a failure leaves it empty and error_ filled.
 */
#include "render/RenderScratch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace orbitone {

namespace stdfs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "orbitone-render-";
constexpr const char* kLockName = ".lock";

// Held while sweeping and creating, so that a sweeping run never sees a fresh folder before
// its lock exists.
class RootLock {
 public:
  explicit RootLock(const std::string& root)
      : fd_(::open((root + "/.orbitone-render.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~RootLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  RootLock(const RootLock&) = delete;
  RootLock& operator=(const RootLock&) = delete;

 private:
  int fd_;
};

bool abandoned(const stdfs::path& folder) {
  int fd = ::open((folder / kLockName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;  // never locked: an older run's leftover
  // This open has its own file description, so the try fails while another one holds the lock,
  // even in this process. A lock won here goes with the close below.
  bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

void removeAbandoned(const std::string& root) {
  std::error_code ec;
  for (const auto& entry : stdfs::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kPrefix) || !entry.is_directory(ec) || entry.is_symlink(ec)) continue;
    if (abandoned(entry.path())) stdfs::remove_all(entry.path(), ec);
  }
}

}  // namespace

RenderScratch::RenderScratch(const std::string& root) {
  std::error_code ec;
  stdfs::create_directories(root, ec);
  if (!stdfs::is_directory(root, ec)) {
    error_ = "cannot use " + root + " as the data folder" + (ec ? ": " + ec.message() : "");
    return;
  }
  RootLock rootLock(root);
  removeAbandoned(root);
  std::string pattern = (stdfs::path(root) / (std::string(kPrefix) + "XXXXXX")).string();
  // mkdtemp writes the chosen name over the six X's, so from here on pattern is the real folder.
  if (!::mkdtemp(pattern.data())) {
    error_ = "cannot make a scratch folder in " + root + ": " + std::strerror(errno);
    return;
  }
  lockFd_ = ::open((pattern + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX) != 0) {
    error_ = "cannot lock " + pattern + ": " + std::strerror(errno);
    stdfs::remove_all(pattern, ec);
    return;
  }
  path_ = stdfs::absolute(pattern).lexically_normal().string();
}

RenderScratch::~RenderScratch() {
  std::error_code ec;
  // Deleted while the lock is still held, so that another run's sweep does not work on the same
  // folder.
  if (!path_.empty()) stdfs::remove_all(path_, ec);
  if (lockFd_ >= 0) ::close(lockFd_);
}

}  // namespace orbitone
