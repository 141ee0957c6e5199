// The manual tab: a pad to drag the song's source around the listener, and the walk and
// microphone controls.
#include <imgui.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/ui/DragHandle.h"
#include "screen/Screen.h"
#include "screen/ScreenShell.h"
#include "spatial/ManualHandler.h"
#include "spatial/MicInput.h"
#include "window/WindowIcons.h"
#include "window/WindowPages.h"
#include "window/WindowTheme.h"
#include "window/WindowWidgets.h"

namespace orbitone {

namespace {

// The pad shows the handle's parent panel; pointer positions are turned into its local space
// (y up) before they reach the handle.
void drawPad(DragHandle& drag) {
  // The pad is square, as wide as the page allows up to 300 scaled pixels.
  const float side = std::min(ImGui::GetContentRegionAvail().x, 300.0f * ui::scale());
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 max(min.x + side, min.y + side);
  // An invisible button stays active while the mouse button is held, so a drag goes on when the
  // pointer leaves the pad.
  ImGui::InvisibleButton("pad", ImVec2(side, side));
  const PanelRect area = drag.parentRect;
  const glm::vec2 span = area.max - area.min;
  // Screen y grows downwards and local y upwards, hence the subtraction. With an area from -100 to
  // 100 both ways and a 300 pixel pad, a pointer 75 right of and 75 below the corner becomes (-50,
  // 50).
  auto toLocal = [&](ImVec2 p) {
    return glm::vec2(area.min.x + (p.x - min.x) / side * span.x,
                     area.max.y - (p.y - min.y) / side * span.y);
  };
  // The exact inverse of toLocal; change the two together or the dot leaves the pointer.
  auto toScreen = [&](glm::vec2 l) {
    return ImVec2(min.x + (l.x - area.min.x) / span.x * side,
                  min.y + (area.max.y - l.y) / span.y * side);
  };
  if (ImGui::IsItemActivated()) drag.press(toLocal(ImGui::GetIO().MousePos));
  if (ImGui::IsItemActive() && drag.pressed()) drag.dragTo(toLocal(ImGui::GetIO().MousePos));
  // The second test ends a drag whose deactivation was not seen here, for instance because the pad
  // was not drawn in that frame.
  if (ImGui::IsItemDeactivated() || (drag.pressed() && !ImGui::IsItemActive())) drag.release();

  ImDrawList* list = ImGui::GetWindowDrawList();
  list->AddRectFilled(min, max, theme::colour(theme::kFrame), theme::kRounding);
  const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2);
  for (float r : {0.16f, 0.32f, 0.48f})
    list->AddCircle(centre, side * r, theme::colour(theme::kTextDim, 0.25f), 48, 1.0f);
  drawIcon(list, Icon::Manual, centre, side * 0.08f, theme::colour(theme::kTextDim));
  // Read after the pointer handling, so a move it made shows in this same frame.
  const glm::vec2 at(drag.object().localPosition());
  const ImVec2 handle = toScreen(at);
  // Half the handle's width, turned from local units into pixels: 20 units in a span of 200 on a
  // 300 pixel pad give a radius of 15.
  const float r = (drag.rect.max.x - drag.rect.min.x) / span.x * side * 0.5f;
  // With no source under control the dot is drawn dim, though it can still be pressed.
  const bool live = drag.controlledSource() != nullptr;
  list->AddCircleFilled(
      handle, r, theme::colour(live ? theme::kViolet : theme::kTextDim, live ? 0.9f : 0.4f), 32);
  list->AddCircle(handle, r + 3.0f, theme::colour(theme::kCyan, drag.pressed() ? 1.0f : 0.4f), 32,
                  2.0f);
}

}  // namespace

void drawManualPage(PageContext& page) {
  ui::heading("Place the sound");
  ui::textDim("Drag the dot: the song plays from there.");
  ImGui::Spacing();
  if (ManualHandler* m = page.parts.manual; m && m->drag) drawPad(*m->drag);
  ui::subheading("LISTEN");
  const ShellButtons& b = page.parts.shell.buttons;
  const SceneObject* walker = page.parts.shell.walker;
  const SceneObject* mic = page.parts.microphone ? &page.parts.microphone->object() : nullptr;
  // Caption and highlight both follow the object's own active flag, not a copy kept here; a
  // missing walker reads as off, and so does a missing microphone below.
  ui::button(b.walk, walker && walker->ownActive() ? "Stop walking" : "Walk around",
             "Look with the mouse over the visuals, walk with W A S D",
             walker && walker->ownActive());
  ImGui::SameLine();
  ui::button(b.microphone, mic && mic->ownActive() ? "Microphone off" : "Microphone on",
             "Hear the microphone live through the speakers", mic && mic->ownActive());
}

}  // namespace orbitone
