#include "platform/storage/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orbitone {

namespace {

std::string reason(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// Writes everything from `in` to `out`; 0 or an errno.
int pump(int in, int out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
}

// A name beside the target for a replacing copy, unique within this process too.
std::string besideName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + "/.orbitone-copy-" + std::to_string(::getpid()) + "-" +
         std::to_string(++counter) + ".part";
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

CopyOutcome copyFile(const std::string& from, const std::string& to, Replacing replacing) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {CopyOutcome::Kind::Failed, reason("cannot read " + from, errno)};
  struct stat source {};
  struct stat target {};
  if (::fstat(in, &source) == 0 && ::stat(to.c_str(), &target) == 0 &&
      source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
    ::close(in);
    return {CopyOutcome::Kind::Failed, "the file is already there: " + to};
  }

  // A new file is written in place, created only if nothing is there (O_EXCL also refuses a
  // link left at that name). A replacing copy is written beside it and renamed over it.
  const std::string written = replacing == Replacing::Agreed ? besideName(folderOf(to)) : to;
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  const int out = ::open(written.c_str(), flags, 0644);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    if (err == EEXIST && replacing == Replacing::Never)
      return {CopyOutcome::Kind::TargetExists, {}};
    return {CopyOutcome::Kind::Failed, reason("cannot write " + to, err)};
  }
  int err = pump(in, out);
  ::close(in);
  if (err == 0 && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  if (err == 0 && replacing == Replacing::Agreed && ::rename(written.c_str(), to.c_str()) != 0)
    err = errno;
  if (err != 0) {
    ::unlink(written.c_str());
    return {CopyOutcome::Kind::Failed, reason("cannot write " + to, err)};
  }
  return {CopyOutcome::Kind::Copied, {}};
}

}  // namespace orbitone
