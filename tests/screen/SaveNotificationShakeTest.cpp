// The save notifications of the shipped screen shake on the runtime's tweens and settle back.
#include <gtest/gtest.h>

#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "queue/MusicManager.h"
#include "recording/DesktopSharing.h"
#include "screen/Screen.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(SaveNotificationShake, MovesTheNotificationSidewaysAndEndsWhereItBegan) {
  test::DataDirScope data;
  Runtime runtime;
  ControlRegistry registry;
  ScreenParts parts = buildScreen(runtime, registry);
  runtime.step();
  ASSERT_TRUE(parts.sharing && parts.sharing->shake);
  ASSERT_TRUE(parts.queue && parts.queue->VideoNotification);
  SceneObject& note = *parts.queue->VideoNotification;
  const glm::vec3 start = note.localPosition();
  parts.sharing->shake(note, 0.4f);
  float widest = 0.0f;
  // Twelve frames of 1/60 s cover 0.2 s, half of the 0.4 s shake. The largest offset is kept
  // because a single frame could catch the notification as it crosses its starting point.
  for (int i = 0; i < 12; ++i) {
    runtime.step(1.0 / 60.0);
    widest = std::max(widest, std::abs(note.localPosition().x - start.x));
    EXPECT_FLOAT_EQ(note.localPosition().y, start.y);
  }
  EXPECT_GT(widest, 3.0f) << "the notification never moved";
  // Thirty more frames bring the total to 42, or 0.7 s, well past the end of the shake, so the
  // position must be exactly the starting one.
  for (int i = 0; i < 30; ++i) runtime.step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(note.localPosition().x, start.x);
}

}  // namespace
}  // namespace orbitone
