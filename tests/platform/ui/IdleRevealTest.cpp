// The clean view's transport bar: back with activity, gone after the idle wait.
#include <gtest/gtest.h>

#include "platform/ui/IdleReveal.h"

namespace orbitone {
namespace {

TEST(IdleRevealTest, ActivityShowsItAndItFadesAfterTheIdleWait) {
  IdleReveal r;
  r.idleSeconds = 3.0f;
  r.fadeInSeconds = 0.1f;
  r.fadeOutSeconds = 0.5f;
  EXPECT_FALSE(r.shown(0.0));
  r.wake(1.0);
  EXPECT_TRUE(r.shown(1.0));  // shown from the wake on, while it fades in
  EXPECT_FLOAT_EQ(r.alpha(1.05), 0.5f);
  EXPECT_FLOAT_EQ(r.alpha(1.2), 1.0f);
  // More activity restarts the wait without fading in again.
  r.wake(3.5);
  EXPECT_FLOAT_EQ(r.alpha(3.5), 1.0f);
  EXPECT_FLOAT_EQ(r.alpha(6.5), 1.0f);
  EXPECT_FLOAT_EQ(r.alpha(6.75), 0.5f);
  EXPECT_TRUE(r.shown(6.75));
  EXPECT_FALSE(r.shown(7.0));
  EXPECT_EQ(r.alpha(7.0), 0.0f);
  // Once gone, the next activity fades it in from nothing.
  r.wake(8.0);
  EXPECT_EQ(r.alpha(8.0), 0.0f);
  EXPECT_TRUE(r.shown(8.0));
  r.hide();
  EXPECT_FALSE(r.shown(8.05));
}

}  // namespace
}  // namespace orbitone
