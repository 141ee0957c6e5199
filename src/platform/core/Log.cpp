/*
 * Keeps recent log lines in memory and echoes some of them to stderr. Both write calls end in
 * append, which filters only the echo: a line below the terminal level is still stored. Readers
 * poll with linesSince, whose indices count dropped lines too, so they stay valid as old lines
 * fall out. One mutex guards the lines, the drop count and the echo settings.
 */
#include "platform/core/Log.h"

#include <cctype>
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

bool parseLogLevel(const std::string& name, LogLevel& level) {
  std::string lower;
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (LogLevel each : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (lower == logLevelName(each)) {
      level = each;
      return true;
    }
  }
  return false;
}

namespace {

LogLevel terminalLevelFromEnvironment() {
  LogLevel level = LogLevel::Warning;
  if (const char* named = std::getenv("ORBITONE_LOG")) {
    // A failed parse leaves level untouched, so an unknown name keeps Warning.
    if (!parseLogLevel(named, level))
      std::fprintf(stderr, "[warning] ORBITONE_LOG=%s is not debug, info, warning or error\n",
                   named);
  } else if (std::getenv("ORBITONE_DEBUG_LOG")) {
    level = LogLevel::Debug;  // the older name, still honoured
  }
  return level;
}

}  // namespace

DevLog& DevLog::instance() {
  static DevLog log;
  // A static initialiser runs once, so the environment is read on first use and later calls don't
  // overwrite what setTerminalLevel chose.
  static const bool levelRead = (log.terminalLevel_ = terminalLevelFromEnvironment(), true);
  (void)levelRead;
  return log;
}

void DevLog::write(LogLevel level, std::string text) {
  append(level, std::move(text), false);
}

void DevLog::writeForUser(LogLevel level, std::string text) {
  append(level, std::move(text), true);
}

void DevLog::append(LogLevel level, std::string text, bool forUser) {
  std::lock_guard lock(mutex_);
  // The echo comes before the push because the push moves text away.
  if (echo_ && (forUser || level >= terminalLevel_))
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
  // With 5 lines dropped, since 8 starts at position 3; since 2 starts at 0, the oldest line still
  // held.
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
  // Indices restart at zero, so one obtained before clearing no longer matches.
  lines_.clear();
  dropped_ = 0;
}

void DevLog::setEchoToStderr(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

void DevLog::setTerminalLevel(LogLevel level) {
  std::lock_guard lock(mutex_);
  terminalLevel_ = level;
}

LogLevel DevLog::terminalLevel() const {
  std::lock_guard lock(mutex_);
  return terminalLevel_;
}

}  // namespace orbitone
