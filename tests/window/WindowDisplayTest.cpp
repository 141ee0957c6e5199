// The display driver the window asks SDL for: the session's own, never a fallback that shows
// nothing.
#include "window/WindowDisplay.h"

#include <gtest/gtest.h>

namespace orbitone {
namespace {

TEST(WindowDisplay, TheSessionNamesTheDriverAndTheUsersChoiceStands) {
  struct Case {
    DisplaySession session;
    std::vector<std::string> drivers;
  };
  const std::vector<Case> cases = {
      {{"", "x11", true, false}, {"x11"}},
      {{"", "", true, false}, {"x11"}},
      {{"", "wayland", true, true}, {"wayland", "x11"}},  // Xwayland beside it
      {{"", "x11", true, true}, {"x11", "wayland"}},
      {{"", "", false, true}, {"wayland"}},
      {{"", "wayland", false, false}, {}},  // nothing to connect to: no window, said so
      {{"offscreen", "x11", true, false}, {"offscreen"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(videoDriversFor(c.session), c.drivers)
        << c.session.userDriver << "/" << c.session.sessionType << "/" << c.session.x11 << "/"
        << c.session.wayland;
}

}  // namespace
}  // namespace orbitone
