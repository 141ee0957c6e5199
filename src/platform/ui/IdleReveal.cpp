/*
 * Derives visibility from stored times on each query, so nothing has to be ticked between calls.
 */
#include "platform/ui/IdleReveal.h"

#include <algorithm>

namespace orbitone {

void IdleReveal::wake(double now) {
  if (!shown(now)) {
    shown_ = true;
    since_ = now;
  }
  lastActivity_ = now;
}

bool IdleReveal::shown(double now) const {
  return shown_ && now - lastActivity_ < static_cast<double>(idleSeconds) + fadeOutSeconds;
}

float IdleReveal::alpha(double now) const {
  if (!shown(now)) return 0.0f;
  const double in = fadeInSeconds > 0.0f ? (now - since_) / fadeInSeconds : 1.0;
  // With the default times, 3.1 seconds after the last activity `idle` is 0.1 and `out` is 0.75.
  const double idle = now - lastActivity_ - idleSeconds;
  const double out = idle <= 0.0 ? 1.0 : fadeOutSeconds > 0.0f ? 1.0 - idle / fadeOutSeconds : 0.0;
  return static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
}

}  // namespace orbitone
