#pragma once
// The developer log: lines go to stderr and to an in-memory sink that tests and the control
// interface read back. Safe to call from any thread except the audio callback.
#include <cstddef>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace orbitone {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

const char* logLevelName(LogLevel level);

class DevLog {
 public:
  static DevLog& instance();

  void write(LogLevel level, std::string text);
  // Lines from index `since` on; `next` receives the index to ask for next time.
  std::vector<LogLine> linesSince(std::size_t since, std::size_t* next = nullptr) const;
  std::size_t size() const;
  bool contains(const std::string& fragment) const;
  void clear();
  void setEchoToStderr(bool echo);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  bool echo_ = true;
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
