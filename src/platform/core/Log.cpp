/*
 * Keeps a bounded list of log lines under one mutex and echoes them to stderr. Readers poll with a
 * running index, which stays valid while old lines fall off because the number dropped is counted.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace orbitone {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

DevLog& DevLog::instance() {
  static DevLog log;
  // A function static, so the environment is read once, on first use.
  static const bool debugRead = (log.echoDebug_ = std::getenv("ORBITONE_DEBUG_LOG") != nullptr);
  (void)debugRead;
  return log;
}

void DevLog::write(LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  // Echoed before the text is moved into the list, and under the lock, so both show the same
  // order.
  if (echo_ && (level != LogLevel::Debug || echoDebug_))
    std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
  lines_.push_back({level, std::move(text)});
  if (lines_.size() > kMaxKept) {
    lines_.pop_front();
    ++dropped_;
  }
}

std::vector<LogLine> DevLog::linesSince(std::size_t since, std::size_t* next) const {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> out;
  // With 100 lines dropped, since 130 starts at position 30; since 40 is already gone, so reading
  // starts at the oldest kept line.
  std::size_t first = since > dropped_ ? since - dropped_ : 0;
  if (first < lines_.size()) out.assign(lines_.begin() + static_cast<long>(first), lines_.end());
  if (next) *next = dropped_ + lines_.size();
  return out;
}

std::size_t DevLog::size() const {
  std::lock_guard lock(mutex_);
  return dropped_ + lines_.size();
}

bool DevLog::contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void DevLog::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  // Indices start from 0 again.
  dropped_ = 0;
}

void DevLog::setEchoToStderr(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

}  // namespace orbitone
