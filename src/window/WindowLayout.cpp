#include "window/WindowLayout.h"

#include <algorithm>

#include "window/WindowTheme.h"

namespace orbitone {

WindowLayout layoutWindow(glm::vec2 display, float scale, bool chromeShown, float reveal) {
  WindowLayout l;
  reveal = std::clamp(reveal, 0.0f, 1.0f);
  if (!chromeShown) {
    l.stage = {{0.0f, 0.0f}, display};
    return l;
  }
  const float barHeight = theme::kBarHeight * scale;
  const float railWidth = theme::kRailWidth * scale;
  l.bar = {{0.0f, std::max(0.0f, display.y - barHeight)}, display};
  const float top = 0.0f;
  const float bottom = l.bar.min.y;
  l.rail = {{0.0f, top}, {railWidth, bottom}};
  // A window taller than wide (a phone-shaped or portrait screen) stacks: the panel takes the
  // lower part at the full width beside the rail, and the stage keeps the part above it.
  l.stacked = display.y > display.x * 1.25f;
  if (l.stacked) {
    const float width = std::max(0.0f, display.x - railWidth);
    const float height = (bottom - top) * 0.55f;
    const float left = railWidth - (1.0f - reveal) * width;
    l.panel = {{left, bottom - height}, {left + width, bottom}};
    l.stage = {{railWidth, top}, {display.x, bottom - reveal * height}};
  } else {
    // The panel keeps its width (never squashed) while the window leaves room for it; in a
    // window narrower than that it takes what is left beside the rail.
    const float width = std::min(theme::kPanelWidth * scale, std::max(0.0f, display.x - railWidth));
    const float left = railWidth - (1.0f - reveal) * width;
    l.panel = {{left, top}, {left + width, bottom}};
    l.panelOverlays = display.x < theme::kOverlayBelowWidth * scale;
    l.stage = {{std::max(railWidth, l.panel.max.x), top}, {display.x, bottom}};
  }
  if (display.x > 0.0f && display.y > 0.0f) {
    const glm::vec2 c = l.stage.centre();
    l.centreShift = {c.x / display.x * 2.0f - 1.0f, 1.0f - c.y / display.y * 2.0f};
  }
  return l;
}

}  // namespace orbitone
