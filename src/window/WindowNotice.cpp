/*
 * Turns new developer-log lines into one message for the window: update() keeps the newest warning
 * or error, in plain words where there are some, and current() offers it until its time runs out.
 */
#include "window/WindowNotice.h"

#include "window/WindowWords.h"

namespace orbitone {

void WindowNotice::update(double now) {
  DevLog& log = DevLog::instance();
  const std::size_t size = log.size();
  if (size < readUpTo_) readUpTo_ = 0;  // the log was cleared
  if (size == readUpTo_) return;        // the usual frame: nothing new, nothing copied
  std::size_t next = readUpTo_;
  const std::vector<LogLine> lines = log.linesSince(readUpTo_, &next);
  readUpTo_ = next;
  // Newest first: the first match wins and older ones in the batch are passed over.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->level != LogLevel::Warning && line->level != LogLevel::Error) continue;
    const auto plain = plainNoticeFor(line->text);
    text_ = plain ? std::string(*plain) : line->text;
    level_ = line->level;
    shownAt_ = now;
    return;
  }
}

const std::string* WindowNotice::current(double now) const {
  // A negative shownAt_ means no message has been taken yet.
  if (shownAt_ < 0.0 || now - shownAt_ > kShowSeconds) return nullptr;
  return &text_;
}

}  // namespace orbitone
