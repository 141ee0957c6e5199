/*
 * Turns a time into a file name and hands out paths for new recordings. The claim function tries
 * names one millisecond apart until one is free, and a static set under a mutex keeps concurrent
 * callers from getting the same path before a file exists.
 */
#include "platform/media/RecordingFileName.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/storage/DataFolders.h"

namespace orbitone {

std::string recordingFileName(std::chrono::system_clock::time_point when,
                              const std::string& extension) {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch());
  const std::time_t wholeSeconds = static_cast<std::time_t>(floor<seconds>(sinceEpoch).count());
  // The seconds were floored, not truncated, so this stays within 0 to 999 even before the epoch:
  // -1 ms gives second -1 and 999 ms.
  const int millis = static_cast<int>(sinceEpoch.count() - wholeSeconds * 1000LL);
  std::tm local{};
  localtime_r(&wholeSeconds, &local);
  char text[64];
  std::snprintf(text, sizeof text, "recording_%04d_%02d_%02d_%02d_%02d_%02d_%03d",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, millis);
  return text + extension;
}

std::string claimRecordingPath(const std::string& extension) {
  static std::mutex mutex;
  static std::set<std::string> handedOut;
  std::lock_guard lock(mutex);
  const std::string folder = DataFolders::persistent();
  auto when = std::chrono::system_clock::now();
  for (;;) {
    std::string path = DataFolders::join(folder, recordingFileName(when, extension));
    std::error_code ec;
    // An error from exists() reads as "not there", so an unreadable folder cannot keep the loop
    // running.
    if (!handedOut.contains(path) && !std::filesystem::exists(path, ec)) {
      handedOut.insert(path);
      return path;
    }
    when += std::chrono::milliseconds(1);
  }
}

}  // namespace orbitone
