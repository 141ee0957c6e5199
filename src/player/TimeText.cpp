#include "player/TimeText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace orbitone {

namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;
// Keeps the millisecond count far inside int64 so absurd inputs still format.
constexpr double kLargestMs = 9.0e15;

// At least `minDigits` digits, the sign in front of the padding (-5 with two digits is "-05").
std::string padded(std::int64_t value, int minDigits) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%0*lld", minDigits,
                static_cast<long long>(std::llabs(value)));
  return value < 0 ? "-" + std::string(digits) : std::string(digits);
}

}  // namespace

std::string FormatTimeText(float seconds) {
  // A position can only be non-finite if the audio output misbehaves; show zero rather than fail.
  double ms = std::isfinite(seconds) ? std::round(static_cast<double>(seconds) * 1000.0) : 0.0;
  if (ms > kLargestMs) ms = kLargestMs;
  if (ms < -kLargestMs) ms = -kLargestMs;
  auto total = static_cast<std::int64_t>(ms);

  std::int64_t days = total / kMsPerDay;
  std::int64_t hours = (total / kMsPerHour) % 24;
  std::int64_t minutes = (total / kMsPerMinute) % 60;
  std::int64_t secs = (total / kMsPerSecond) % 60;

  if (hours == 0) return padded(minutes, 1) + ":" + padded(secs, 2);
  if (days != 0)
    return padded(days, 1) + ":" + padded(hours, 1) + ":" + padded(minutes, 1) + ":" +
           padded(secs, 2);
  return padded(hours, 1) + ":" + padded(minutes, 1) + ":" + padded(secs, 2);
}

const std::locale& UserLocale() {
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

std::string FormatGeneralNumber(float value) {
  return FormatGeneralNumber(value, UserLocale());
}

std::string FormatGeneralNumber(float value, const std::locale& locale) {
  // Written without any locale (as "%.7g" in "C"), whatever the process's C locale is, then
  // given the locale's separator.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                     std::chars_format::general, 7);
  std::string out(text, written.ptr);
  const char point = std::use_facet<std::numpunct<char>>(locale).decimal_point();
  if (point != '.')
    for (char& c : out)
      if (c == '.') c = point;
  return out;
}

}  // namespace orbitone
