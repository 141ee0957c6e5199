#pragma once
// The notification a save shows: it shakes in and shows, stays a while, then shakes again and
// hides in the same frame (so the second shake is never seen). Notifications started while
// one shows run alongside it; the first to end hides the object.
#include <functional>

#include "platform/core/Routine.h"

namespace orbitone {

class SceneObject;

struct NotificationTiming {
  float firstShakeSeconds;
  double staySeconds;
  float lastShakeSeconds;
};
inline constexpr NotificationTiming kAudioNotification{1.0f, 5.0, 3.5f};
inline constexpr NotificationTiming kVideoNotification{1.0f, 3.5, 1.0f};

// Started with the controller's startRoutine; `shake` may be empty.
Routine ShowSaveNotification(SceneObject* notification, NotificationTiming timing,
                             std::function<void(SceneObject&, float)> shake);

}  // namespace orbitone
