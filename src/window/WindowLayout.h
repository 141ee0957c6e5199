#pragma once
// Where the window's parts go for a window size: the rail of tabs on the left, the current
// tab's panel sliding out beside it, the transport bar along the bottom, and the stage (the
// area the visuals are centred in). Recomputed every frame from the size, the display scale
// and the panel's slide, so a resize re-flows everything and nothing keeps stale pixels.
#include <glm/glm.hpp>

#include "platform/ui/AnchoredRect.h"

namespace orbitone {

struct WindowLayout {
  UiBox rail;
  UiBox panel;  // where the panel is drawn at its current slide (may start left of the rail)
  UiBox bar;
  UiBox stage;                 // the free area the visuals are centred in
  bool panelOverlays = false;  // a narrow window: the panel lies over the visuals
  bool stacked = false;        // a tall window: the panel fills the lower part, the stage above
  // For the renderer: the stage's centre as a shift of the picture's centre (x right, y up,
  // in halves of the window).
  glm::vec2 centreShift{0.0f};
};

// `reveal`: 0 the panel tucked away, 1 fully out. Without the chrome only the stage remains.
// The stage is always the part of the window left visible: beside an open panel, or above it
// in a tall window, so the visuals are never centred under the panel.
WindowLayout layoutWindow(glm::vec2 display, float scale, bool chromeShown, float reveal);

// The smallest window whose every control stays reachable, in window points.
inline constexpr glm::ivec2 kSmallestWindow{640, 400};

}  // namespace orbitone
