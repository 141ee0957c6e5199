/*
 * Shows an object for a set time with a shake at each end; the object must outlive the routine,
 * which uses it again after the wait.
 */
#include "recording/SaveNotification.h"

#include "platform/core/SceneObject.h"

namespace orbitone {

Routine ShowSaveNotification(SceneObject* notification, NotificationTiming timing,
                             std::function<void(SceneObject&, float)> shake) {
  if (!notification) co_return;
  if (shake) shake(*notification, timing.firstShakeSeconds);
  notification->setActive(true);
  co_await waitSeconds(timing.staySeconds);
  if (shake) shake(*notification, timing.lastShakeSeconds);
  notification->setActive(false);
}

}  // namespace orbitone
