#include "render/RenderOutput.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/storage/FileCopy.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace orbitone {

namespace stdfs = std::filesystem;

namespace {

// rename that refuses to replace, where replacing was not asked for.
bool renameInto(const std::string& from, const std::string& to, bool replace, int& error) {
  int r = replace ? ::rename(from.c_str(), to.c_str())
                  : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  error = r == 0 ? 0 : errno;
  return r == 0;
}

}  // namespace

std::string refusedOutput(const std::string& output, bool replace) {
  std::error_code ec;
  // The entry itself, not what a link points at: replacing means renaming over this entry.
  const auto status = stdfs::symlink_status(output, ec);
  if (status.type() == stdfs::file_type::not_found) return "";
  if (ec) return "cannot use " + output + ": " + ec.message();
  // Only a file of our own kind is ever replaced; a device, a pipe or a link may be something
  // else's, and renaming over a folder would fail half-way anyway.
  const char* kind = nullptr;
  switch (status.type()) {
    case stdfs::file_type::regular:
      break;
    case stdfs::file_type::directory:
      kind = "a folder";
      break;
    case stdfs::file_type::symlink:
      kind = "a symbolic link";
      break;
    case stdfs::file_type::block:
    case stdfs::file_type::character:
      kind = "a device";
      break;
    case stdfs::file_type::fifo:
      kind = "a named pipe";
      break;
    case stdfs::file_type::socket:
      kind = "a socket";
      break;
    default:
      kind = "not a regular file";
      break;
  }
  if (kind)
    return output + " is " + kind + (replace ? " (--force replaces regular files only)" : "");
  if (!replace) return output + " already exists (--force replaces it)";
  return "";
}

std::string placeOutput(const std::string& recording, const std::string& output, bool replace) {
  std::error_code ec;
  stdfs::path out = stdfs::absolute(output, ec);
  if (ec) return ec.message();
  if (out.has_parent_path()) stdfs::create_directories(out.parent_path(), ec);
  if (std::string refused = refusedOutput(out.string(), replace); !refused.empty()) return refused;
  int error = 0;
  if (renameInto(recording, out.string(), replace, error)) return "";
  if (error != EXDEV) return std::strerror(error);

  const stdfs::path part = out.parent_path() / ("." + out.filename().string() + ".part");
  // A part file left by a killed run is ours to replace. The copy says what stopped it (a
  // full disk as such, where the library's copy reports a short write as an I/O error) and
  // removes what it wrote.
  stdfs::remove(part, ec);
  CopyOutcome copied = copyFile(recording, part.string(), Replacing::Never);
  if (copied.kind != CopyOutcome::Kind::Copied) {
    stdfs::remove(part, ec);
    return "copying to " + out.parent_path().string() + " failed: " +
           (copied.error.empty() ? "a file appeared at " + part.string() : copied.error);
  }
  if (!renameInto(part.string(), out.string(), replace, error)) {
    stdfs::remove(part, ec);
    return std::strerror(error);
  }
  stdfs::remove(recording, ec);
  return "";
}

double mediaSeconds(const std::string& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1.0;
  double seconds = -1.0;
  if (avformat_find_stream_info(format, nullptr) >= 0 && format->duration != AV_NOPTS_VALUE)
    seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
  avformat_close_input(&format);
  return seconds;
}

}  // namespace orbitone
