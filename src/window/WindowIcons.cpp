/*
 * Draws each icon from a few strokes and filled shapes given in a unit square, and builds round
 * buttons around them. A Pen turns, scales and places every point, so the shapes in drawIcon()
 * hold for any size and rotation. roundButton() lets an invisible ImGui item take the input, then
 * paints the disc, rings and icon from that item's state. iconButton() asks a model whether it may
 * be pressed and passes the click on to it, while iconAction() is always usable and leaves acting
 * on the click to its caller.
 */
#include "window/WindowIcons.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "window/WindowTheme.h"

namespace orbitone {

namespace {

constexpr float kPi = 3.14159265f;

// Filled in by position in drawIcon(), so the order of the fields matters. cosA and sinA are
// worked out once per icon.
struct Pen {
  ImDrawList* list;
  ImVec2 c;
  float s;  // half the box
  ImU32 col;
  float cosA;
  float sinA;
  // A point given in the box's unit square (-1..1, y down), turned and placed.
  ImVec2 p(float x, float y) const {
    const float rx = x * cosA - y * sinA;
    const float ry = x * sinA + y * cosA;
    return ImVec2(c.x + rx * s, c.y + ry * s);
  }
  // Strokes grow with the icon but never go below 1.5: a half box of 11.2 gives about 1.8, while 8
  // would give 1.28 and is raised to 1.5.
  float w() const { return std::max(1.5f, s * 0.16f); }
  void line(float x0, float y0, float x1, float y1) const {
    list->AddLine(p(x0, y0), p(x1, y1), col, w());
  }
  void tri(float x0, float y0, float x1, float y1, float x2, float y2) const {
    list->AddTriangleFilled(p(x0, y0), p(x1, y1), p(x2, y2), col);
  }
  void rect(float x0, float y0, float x1, float y1) const {
    // A quad through four turned corners, because ImGui's own rectangles stay aligned to the axes
    // and would ignore the rotation.
    list->AddQuadFilled(p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1), col);
  }
  void circle(float x, float y, float r, bool filled) const {
    if (filled)
      list->AddCircleFilled(p(x, y), r * s, col, 24);
    else
      list->AddCircle(p(x, y), r * s, col, 24, w());
  }
  // Angles are in radians from the right. With y pointing down, growing angles run clockwise on
  // screen, so kPi / 2 is the bottom.
  void arc(float x, float y, float r, float from, float to) const {
    const int steps = 18;
    // Both ends are included: 18 steps place 19 points. PathStroke() then draws them as an open
    // line and empties the path for the next shape.
    for (int i = 0; i <= steps; ++i) {
      const float a = from + (to - from) * static_cast<float>(i) / steps;
      list->PathLineTo(p(x + r * std::cos(a), y + r * std::sin(a)));
    }
    list->PathStroke(col, 0, w());
  }
};

// The first arc passes over the top and the second under the bottom. The second arrow head is the
// first with both signs flipped, a half turn about the centre.
void repeatArrows(const Pen& pen) {
  pen.arc(0.0f, 0.0f, 0.62f, kPi * 1.15f, kPi * 1.85f);
  pen.arc(0.0f, 0.0f, 0.62f, kPi * 0.15f, kPi * 0.85f);
  pen.tri(0.42f, -0.72f, 0.78f, -0.55f, 0.42f, -0.30f);
  pen.tri(-0.42f, 0.72f, -0.78f, 0.55f, -0.42f, 0.30f);
}

}  // namespace

void drawIcon(ImDrawList* list, Icon icon, ImVec2 centre, float size, ImU32 colour, float turns) {
  // With turns at 0.5 the cosine is -1 and the sine about 0, so (x, y) lands at (-x, -y).
  const float a = turns * 2.0f * kPi;
  const Pen pen{list, centre, size * 0.5f, colour, std::cos(a), std::sin(a)};
  // There is no default case, so an icon added to the enum draws nothing until it has a case here.
  switch (icon) {
    case Icon::Play:
      pen.tri(-0.45f, -0.62f, 0.62f, 0.0f, -0.45f, 0.62f);
      break;
    case Icon::Pause:
      pen.rect(-0.50f, -0.60f, -0.16f, 0.60f);
      pen.rect(0.16f, -0.60f, 0.50f, 0.60f);
      break;
    case Icon::Next:
      pen.tri(-0.55f, -0.55f, 0.30f, 0.0f, -0.55f, 0.55f);
      pen.rect(0.36f, -0.55f, 0.56f, 0.55f);
      break;
    case Icon::Previous:
      pen.tri(0.55f, -0.55f, -0.30f, 0.0f, 0.55f, 0.55f);
      pen.rect(-0.56f, -0.55f, -0.36f, 0.55f);
      break;
    case Icon::RepeatAll:
      repeatArrows(pen);
      break;
    case Icon::Shuffle:
      // Two crossing paths, each ending in an arrow head.
      pen.line(-0.65f, -0.40f, -0.25f, -0.40f);
      pen.line(-0.25f, -0.40f, 0.25f, 0.40f);
      pen.line(0.25f, 0.40f, 0.55f, 0.40f);
      pen.line(-0.65f, 0.40f, -0.25f, 0.40f);
      pen.line(-0.25f, 0.40f, 0.25f, -0.40f);
      pen.line(0.25f, -0.40f, 0.55f, -0.40f);
      pen.tri(0.50f, -0.58f, 0.74f, -0.40f, 0.50f, -0.22f);
      pen.tri(0.50f, 0.22f, 0.74f, 0.40f, 0.50f, 0.58f);
      break;
    case Icon::RepeatOne:
      repeatArrows(pen);
      // The stem and its short flag form the numeral 1 between the arrows.
      pen.line(0.0f, -0.22f, 0.0f, 0.24f);
      pen.line(-0.12f, -0.12f, 0.0f, -0.22f);
      break;
    case Icon::Record:
      pen.circle(0.0f, 0.0f, 0.52f, true);
      break;
    case Icon::Stop:
      pen.rect(-0.45f, -0.45f, 0.45f, 0.45f);
      break;
    case Icon::Folder:
      pen.rect(-0.70f, -0.35f, 0.70f, 0.55f);
      pen.rect(-0.70f, -0.55f, -0.10f, -0.30f);
      break;
    case Icon::Settings: {
      pen.circle(0.0f, 0.0f, 0.40f, false);
      // Eight teeth, 45 degrees apart, start at 0.52, just outside the ring of radius 0.40.
      for (int i = 0; i < 8; ++i) {
        const float t = static_cast<float>(i) * kPi / 4.0f;
        pen.line(0.52f * std::cos(t), 0.52f * std::sin(t), 0.78f * std::cos(t),
                 0.78f * std::sin(t));
      }
      pen.circle(0.0f, 0.0f, 0.14f, true);
      break;
    }
    case Icon::Playlist:
      for (int i = 0; i < 3; ++i) {
        const float y = -0.45f + 0.45f * static_cast<float>(i);
        pen.circle(-0.60f, y, 0.09f, true);
        pen.line(-0.35f, y, 0.70f, y);
      }
      break;
    case Icon::Spectrum: {
      const float heights[5] = {0.35f, 0.75f, 0.55f, 0.95f, 0.45f};
      for (int i = 0; i < 5; ++i) {
        const float x = -0.70f + 0.32f * static_cast<float>(i);
        // Bars stand on y = 0.65 and grow upwards, which is towards smaller y: the tallest, 0.95,
        // rises 1.14 to y = -0.49.
        pen.rect(x, 0.65f - heights[i] * 1.2f, x + 0.20f, 0.65f);
      }
      break;
    }
    case Icon::Manual:
      pen.circle(0.0f, 0.0f, 0.62f, false);
      pen.circle(0.22f, -0.18f, 0.16f, true);
      pen.line(-0.75f, 0.0f, -0.45f, 0.0f);
      pen.line(0.0f, 0.45f, 0.0f, 0.75f);
      break;
    case Icon::Volume:
    case Icon::Mute:
      pen.rect(-0.70f, -0.22f, -0.38f, 0.22f);
      // The two triangles share a diagonal and together fill the speaker's cone, which starts
      // slightly inside the box to leave no gap.
      pen.tri(-0.40f, -0.22f, 0.05f, -0.62f, 0.05f, 0.62f);
      pen.tri(-0.40f, -0.22f, 0.05f, 0.62f, -0.40f, 0.22f);
      if (icon == Icon::Volume) {
        pen.arc(0.05f, 0.0f, 0.35f, -kPi / 4, kPi / 4);
        pen.arc(0.05f, 0.0f, 0.62f, -kPi / 4, kPi / 4);
      } else {
        pen.line(0.25f, -0.25f, 0.70f, 0.25f);
        pen.line(0.25f, 0.25f, 0.70f, -0.25f);
      }
      break;
    case Icon::Eye:
      // Each lid is part of a large circle centred on the other side of the eye. This one peaks at
      // y = -0.40, and both end near x = 0.73 on either side, almost touching.
      pen.arc(0.0f, 0.55f, 0.95f, -kPi * 0.78f, -kPi * 0.22f);
      pen.arc(0.0f, -0.55f, 0.95f, kPi * 0.22f, kPi * 0.78f);
      pen.circle(0.0f, 0.0f, 0.22f, true);
      break;
    case Icon::Help:
      // The hook runs from the left over the top and ends near (0.05, 0.07), about where the next
      // line begins.
      pen.arc(0.0f, -0.25f, 0.32f, -kPi, kPi * 0.45f);
      pen.line(0.07f, 0.05f, 0.0f, 0.28f);
      pen.circle(0.0f, 0.58f, 0.09f, true);
      break;
    case Icon::Close:
      pen.line(-0.50f, -0.50f, 0.50f, 0.50f);
      pen.line(-0.50f, 0.50f, 0.50f, -0.50f);
      break;
    case Icon::Fullscreen:
      // Each pair of signs picks one corner, from which two strokes run inwards along the edges.
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
          pen.line(0.65f * sx, 0.65f * sy, 0.25f * sx, 0.65f * sy);
          pen.line(0.65f * sx, 0.65f * sy, 0.65f * sx, 0.25f * sy);
        }
      break;
    case Icon::Trash:
      pen.rect(-0.45f, -0.35f, 0.45f, 0.70f);
      pen.line(-0.65f, -0.50f, 0.65f, -0.50f);
      pen.line(-0.18f, -0.68f, 0.18f, -0.68f);
      break;
    case Icon::Plus:
      pen.line(-0.55f, 0.0f, 0.55f, 0.0f);
      pen.line(0.0f, -0.55f, 0.0f, 0.55f);
      break;
    case Icon::Minus:
      pen.line(-0.55f, 0.0f, 0.55f, 0.0f);
      break;
    case Icon::Microphone:
      pen.rect(-0.22f, -0.70f, 0.22f, 0.15f);
      // From 0 to kPi the arc hangs below its centre, forming the cradle; the stem starts at its
      // lowest point, 0.42.
      pen.arc(0.0f, 0.0f, 0.42f, 0.0f, kPi);
      pen.line(0.0f, 0.42f, 0.0f, 0.72f);
      break;
    case Icon::Walk:
      pen.circle(0.10f, -0.62f, 0.15f, true);
      pen.line(0.05f, -0.40f, -0.05f, 0.20f);
      pen.line(-0.05f, 0.20f, -0.40f, 0.70f);
      pen.line(-0.05f, 0.20f, 0.30f, 0.70f);
      pen.line(-0.40f, -0.15f, 0.40f, -0.05f);
      break;
    case Icon::Cube:
      pen.line(0.0f, -0.70f, 0.62f, -0.35f);
      pen.line(0.62f, -0.35f, 0.62f, 0.35f);
      pen.line(0.62f, 0.35f, 0.0f, 0.70f);
      pen.line(0.0f, 0.70f, -0.62f, 0.35f);
      pen.line(-0.62f, 0.35f, -0.62f, -0.35f);
      pen.line(-0.62f, -0.35f, 0.0f, -0.70f);
      // The six lines above are the outline; these three meet in the middle and split it into a
      // top and two side faces.
      pen.line(0.0f, 0.0f, 0.0f, 0.70f);
      pen.line(0.0f, 0.0f, 0.62f, -0.35f);
      pen.line(0.0f, 0.0f, -0.62f, -0.35f);
      break;
    case Icon::Chevron:
      // Unturned, the tip points left. A quarter turn points it up and a half turn right.
      pen.line(0.25f, -0.50f, -0.25f, 0.0f);
      pen.line(-0.25f, 0.0f, 0.25f, 0.50f);
      break;
  }
}

namespace {

bool roundButton(const char* id, Icon icon, bool usable, const char* tooltip,
                 const IconButtonLook& look) {
  // The scale follows the current font, with 15 pixels as 1: in a 30 pixel font a button of size
  // 40 becomes 80 wide. Pushing another font size before the call resizes the button too.
  const float scale = ImGui::GetFontSize() / 15.0f;
  const float size = look.size * scale;
  // Read before the item is added, since that moves the cursor on.
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  if (!usable) ImGui::BeginDisabled();
  const bool clicked = ImGui::InvisibleButton(id, ImVec2(size, size));
  // Hover is also reported for a disabled button, so its tooltip can still be read. These queries
  // refer to the last item, so no other item may come between.
  const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
  const bool held = ImGui::IsItemActive();
  const bool focused = ImGui::IsItemFocused();
  if (!usable) ImGui::EndDisabled();

  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 centre(pos.x + size * 0.5f, pos.y + size * 0.5f);
  const float alpha = usable ? 1.0f : 0.5f;
  // A tint with some alpha wins over the current colour, which wins over plain text. An accent
  // button replaces all three below.
  ImVec4 ink = look.tint.w > 0.0f ? look.tint : look.current ? theme::kCyan : theme::kText;
  if (look.accent) {
    const ImVec4 fill = held ? ImVec4(0.85f, 0.95f, 1.0f, 1.0f) : theme::kText;
    list->AddCircleFilled(centre, size * 0.5f, theme::colour(fill, alpha), 32);
    if (hovered && usable)
      list->AddCircle(centre, size * 0.5f + 2.0f, theme::colour(theme::kCyan), 32, 2.0f);
    ink = theme::kStage;
  } else if (usable && (hovered || held)) {
    list->AddCircleFilled(centre, size * 0.5f,
                          theme::colour(ImVec4(1.0f, 1.0f, 1.0f, held ? 0.16f : 0.08f)), 32);
  }
  if (focused) list->AddCircle(centre, size * 0.5f, theme::colour(theme::kCyan), 32, 2.0f);
  // The icon goes on last, over the disc and rings. At the default size of 40 its box is 22.4, or
  // 20 on an accent button.
  drawIcon(list, icon, centre, size * (look.accent ? 0.5f : 0.56f), theme::colour(ink, alpha),
           look.turns);
  // The text goes through a format of its own, so a percent sign in a tooltip is shown as it is.
  if (tooltip && hovered) ImGui::SetTooltip("%s", tooltip);
  return clicked && usable;
}

}  // namespace

bool iconButton(const char* id, Icon icon, Button* model, const char* tooltip,
                const IconButtonLook& look) {
  // A null model makes the button unusable, and roundButton() returns false for those, so click()
  // below is reached only with a model.
  const bool usable = model && model->interactable() && model->isLive();
  if (!roundButton(id, icon, usable, tooltip, look)) return false;
  // The result is the answer of click(), not merely that the button was pressed.
  return model->click();
}

bool iconAction(const char* id, Icon icon, const char* tooltip, const IconButtonLook& look) {
  return roundButton(id, icon, true, tooltip, look);
}

}  // namespace orbitone
