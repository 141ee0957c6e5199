/*
 * Wraps std::filesystem and POSIX calls as free functions over plain string paths, with no state
 * shared between them. Listing, creating and moving throw on failure, as do both writers, whereas
 * the yes-or-no queries and remove take an error code and fold failure into false. The two writers
 * use file descriptors directly, which gives them append mode, syncing and the exact errno. The
 * name helpers at the end work on the text alone and never touch the disk.
 */
#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace orbitone::fs {

namespace stdfs = std::filesystem;

std::vector<std::string> listFiles(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& entry : stdfs::directory_iterator(folder))
    if (entry.is_regular_file()) out.push_back(entry.path().string());
  return out;
}

// Folders that deny access are passed over, but a missing start folder still throws. Links to
// folders are not followed, so a cycle of links cannot trap the walk.
std::vector<std::string> listFilesRecursive(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& entry : stdfs::recursive_directory_iterator(
           folder, stdfs::directory_options::skip_permission_denied))
    if (entry.is_regular_file()) out.push_back(entry.path().string());
  return out;
}

std::vector<std::string> listFolders(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& entry : stdfs::directory_iterator(folder))
    if (entry.is_directory()) out.push_back(entry.path().string());
  return out;
}

// An error while looking, such as a parent folder that may not be searched, counts as absent.
bool exists(const std::string& path) {
  std::error_code ec;
  return stdfs::exists(path, ec);
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return stdfs::is_directory(path, ec);
}

void createFolder(const std::string& path) {
  stdfs::create_directories(path);
}

void appendText(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
  const char* data = text.data();
  std::size_t left = text.size();
  // O_APPEND makes each write land at the end atomically; one write keeps the text together.
  while (left > 0) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupting signal only repeats the call.
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may overwrite errno, so the cause is kept first.
      int err = errno;
      ::close(fd);
      throw std::system_error(err, std::generic_category(), "write " + path);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "close " + path);
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::system_error(errno ? errno : ENOENT, std::generic_category(), "open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeTextAtomically(const std::string& path, const std::string& text) {
  // The temporary file sits beside the target because rename cannot cross file systems. The
  // process number keeps two processes apart: store.json is written as store.json.tmp4321 by
  // process 4321.
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + tmp);
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      throw std::system_error(err, std::generic_category(), "write " + tmp);
    }
    done += static_cast<std::size_t>(n);
  }
  // The data has to reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw std::system_error(err, std::generic_category(), "sync " + tmp);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw std::system_error(err, std::generic_category(), "rename " + path);
  }
}

void move(const std::string& from, const std::string& to) {
  std::error_code ec;
  stdfs::rename(from, to, ec);
  if (!ec) return;
  // Across file systems the file is copied instead. copy_file throws on failure, so the source is
  // removed only after a complete copy.
  if (ec == std::errc::cross_device_link) {
    stdfs::copy_file(from, to, stdfs::copy_options::overwrite_existing);
    stdfs::remove(from);
    return;
  }
  throw stdfs::filesystem_error("move", from, to, ec);
}

// False means either that nothing was there or that the removal failed.
bool remove(const std::string& path) {
  std::error_code ec;
  return stdfs::remove(path, ec);
}

std::string absolutePath(const std::string& path, std::string* why) {
  if (path.empty()) {
    if (why) *why = "an empty path";
    return "";
  }
  // Normalising is textual: "/a/./b/../c" becomes "/a/c" without resolving links or checking that
  // anything exists.
  if (path.front() == '/') return stdfs::path(path).lexically_normal().string();
  std::error_code ec;
  const stdfs::path here = stdfs::current_path(ec);
  if (ec) {
    if (why)
      *why = ec == std::errc::no_such_file_or_directory
                 ? "the working folder no longer exists"
                 : "the working folder cannot be read (" + ec.message() + ")";
    return "";
  }
  return (here / path).lexically_normal().string();
}

std::string fileName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Searching the bare name keeps a dot in a folder from counting: "/a.b/song" gives "",
// "mix.tar.gz" gives ".gz".
std::string extension(const std::string& path) {
  std::string name = fileName(path);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

}  // namespace orbitone::fs
