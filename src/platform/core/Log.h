#pragma once
// The developer log: lines go to stderr and to an in-memory sink that tests and the control
// interface read back. Safe to call from any thread except the audio callback. Debug lines
// (third-party libraries' chatter) are kept but reach stderr only when ORBITONE_DEBUG_LOG is set.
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

class DevLog {
 public:
  static DevLog& instance();

  void write(LogLevel level, std::string text);
  // Lines from index `since` on; `next` receives the index to ask for next time. Indices count
  // every line ever written; only the newest kMaxKept are held, so a long session's memory
  // stays bounded.
  std::vector<LogLine> linesSince(std::size_t since, std::size_t* next = nullptr) const;
  std::size_t size() const;
  bool contains(const std::string& fragment) const;
  void clear();
  void setEchoToStderr(bool echo);

 private:
  static constexpr std::size_t kMaxKept = 20000;
  mutable std::mutex mutex_;
  std::deque<LogLine> lines_;
  std::size_t dropped_ = 0;  // lines written before lines_.front()
  bool echo_ = true;
  bool echoDebug_ = false;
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
template <typename... Args>
void logWarning(Args&&... args) {
  DevLog::instance().write(LogLevel::Warning, detail::concat(std::forward<Args>(args)...));
}
template <typename... Args>
void logError(Args&&... args) {
  DevLog::instance().write(LogLevel::Error, detail::concat(std::forward<Args>(args)...));
}

}  // namespace orbitone
