#include "platform/audio/AudioDecoderLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

thread_local MediaLibraryMessageLimit* tCurrentLimit = nullptr;
// Threads outside any limit (encoders of a long recording) still get a ceiling, so a
// misbehaving stream cannot push every other line out of the kept log.
constexpr std::size_t kUnlimitedThreadCeiling = 2000;
thread_local std::size_t tMessagesOutsideLimits = 0;

void forwardToLog(void* context, int level, const char* format, va_list args) {
  if (level > av_log_get_level()) return;
  // The library hands messages in pieces; the prefix flag keeps its "[mp3 @ 0x..]" headers
  // right across pieces of one line.
  thread_local int printPrefix = 1;
  char line[1024];
  av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return;
  if (MediaLibraryMessageLimit* limit = tCurrentLimit) {
    if (!limit->admit()) return;
  } else if (++tMessagesOutsideLimits > kUnlimitedThreadCeiling) {
    return;
  }
  logDebug(text);
}

}  // namespace

void routeMediaLibraryMessagesToLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The log must outlive every thread that may still write to it at exit.
    DevLog::instance();
    av_log_set_callback(forwardToLog);
  });
}

MediaLibraryMessageLimit::MediaLibraryMessageLimit() : outer_(tCurrentLimit) {
  tCurrentLimit = this;
}

MediaLibraryMessageLimit::~MediaLibraryMessageLimit() {
  tCurrentLimit = outer_;
  if (seen_ > kKept) logDebug(seen_ - kKept, " more media library messages not kept");
}

}  // namespace orbitone
