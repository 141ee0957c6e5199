#include "player/TimeText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

std::string FormatGeneralNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

}  // namespace orbitone
