#pragma once
// The developer log: an in-memory sink that tests and the control interface read back, every
// line of every level. Safe to call from any thread except the audio callback. The terminal
// (stderr) gets only warnings and errors, and the few lines written for the user (a recording's
// file); `--verbose` or ORBITONE_LOG=debug shows every line there, ORBITONE_LOG=info the info
// lines without the third-party libraries' debug chatter.
#include <cstddef>
#include <deque>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace orbitone {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

const char* logLevelName(LogLevel level);
// "debug", "info", "warning" or "error" (any case); false for anything else.
bool parseLogLevel(const std::string& name, LogLevel& level);

class DevLog {
 public:
  static DevLog& instance();

  void write(LogLevel level, std::string text);
  // A line the terminal shows whatever its level, because the user asked for what it tells.
  void writeForUser(LogLevel level, std::string text);
  // Lines from index `since` on; `next` receives the index to ask for next time. Indices count
  // every line ever written; only the newest kMaxKept are held, so a long session's memory
  // stays bounded.
  std::vector<LogLine> linesSince(std::size_t since, std::size_t* next = nullptr) const;
  std::size_t size() const;
  bool contains(const std::string& fragment) const;
  void clear();
  void setEchoToStderr(bool echo);
  // The least level the terminal shows; Warning unless ORBITONE_LOG names another.
  void setTerminalLevel(LogLevel level);
  LogLevel terminalLevel() const;

 private:
  static constexpr std::size_t kMaxKept = 20000;
  void append(LogLevel level, std::string text, bool forUser);

  mutable std::mutex mutex_;
  std::deque<LogLine> lines_;
  std::size_t dropped_ = 0;  // lines written before lines_.front()
  bool echo_ = true;
  LogLevel terminalLevel_ = LogLevel::Warning;
};

namespace detail {
template <typename... Args>
std::string concat(Args&&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}
}  // namespace detail

template <typename... Args>
void logDebug(Args&&... args) {
  DevLog::instance().write(LogLevel::Debug, detail::concat(std::forward<Args>(args)...));
}
template <typename... Args>
void logInfo(Args&&... args) {
  DevLog::instance().write(LogLevel::Info, detail::concat(std::forward<Args>(args)...));
}
// An info line the terminal shows too: the answer to something the user asked for.
template <typename... Args>
void logForUser(Args&&... args) {
  DevLog::instance().writeForUser(LogLevel::Info, detail::concat(std::forward<Args>(args)...));
}
template <typename... Args>
void logWarning(Args&&... args) {
  DevLog::instance().write(LogLevel::Warning, detail::concat(std::forward<Args>(args)...));
}
template <typename... Args>
void logError(Args&&... args) {
  DevLog::instance().write(LogLevel::Error, detail::concat(std::forward<Args>(args)...));
}

}  // namespace orbitone
