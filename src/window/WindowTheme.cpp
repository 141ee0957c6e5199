/*
 * Turns the theme's constants into an ImGui style and into packed colours. apply() builds a
 * complete style aside, with sizes in points, scales it once and then makes it current. colour()
 * serves code that paints straight into a draw list, which needs its colours packed.
 */
#include "window/WindowTheme.h"

namespace orbitone::theme {

ImU32 colour(const ImVec4& c, float alphaScale) {
  // GetColorU32 also multiplies in the current style's alpha, so the colour fades inside a
  // disabled block: with alphaScale 0.5 and DisabledAlpha 0.5, an opaque colour ends at 0.25.
  return ImGui::GetColorU32(ImVec4(c.x, c.y, c.z, c.w * alphaScale));
}

void apply(float scale) {
  // A fresh style rather than the current one: sizes not set below would otherwise be scaled again
  // on each call, 1.5 becoming 2.25 the second time.
  ImGuiStyle style;
  style.WindowPadding = ImVec2(2 * kGrid, 2 * kGrid);
  style.FramePadding = ImVec2(kGrid + 2, kGrid - 2);
  style.ItemSpacing = ImVec2(kGrid, kGrid);
  style.ItemInnerSpacing = ImVec2(kGrid - 2, kGrid - 2);
  style.ScrollbarSize = 10.0f;
  style.GrabMinSize = 12.0f;
  style.WindowRounding = kRounding;
  style.ChildRounding = kRounding - 2;
  style.FrameRounding = kRounding - 2;
  style.PopupRounding = kRounding - 2;
  style.ScrollbarRounding = kRounding;
  style.GrabRounding = kRounding;
  style.TabRounding = kRounding - 2;
  style.WindowBorderSize = 0.0f;
  style.ChildBorderSize = 0.0f;
  style.PopupBorderSize = 1.0f;
  style.FrameBorderSize = 0.0f;
  style.WindowTitleAlign = ImVec2(0.0f, 0.5f);
  style.SelectableTextAlign = ImVec2(0.0f, 0.5f);
  style.DisabledAlpha = 0.5f;

  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = kText;
  c[ImGuiCol_TextDisabled] = kTextDim;
  c[ImGuiCol_WindowBg] = kPanel;
  c[ImGuiCol_ChildBg] = ImVec4(1.0f, 1.0f, 1.0f, 0.03f);
  c[ImGuiCol_PopupBg] = kPanelSolid;
  c[ImGuiCol_Border] = ImVec4(1.0f, 1.0f, 1.0f, 0.08f);
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_FrameBg] = kFrame;
  c[ImGuiCol_FrameBgHovered] = kFrameHover;
  c[ImGuiCol_FrameBgActive] = kFrameActive;
  c[ImGuiCol_TitleBg] = kPanelSolid;
  c[ImGuiCol_TitleBgActive] = kPanelSolid;
  c[ImGuiCol_TitleBgCollapsed] = kPanelSolid;
  c[ImGuiCol_MenuBarBg] = kPanelSolid;
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = ImVec4(1.0f, 1.0f, 1.0f, 0.14f);
  c[ImGuiCol_ScrollbarGrabHovered] = ImVec4(1.0f, 1.0f, 1.0f, 0.24f);
  c[ImGuiCol_ScrollbarGrabActive] = ImVec4(1.0f, 1.0f, 1.0f, 0.32f);
  c[ImGuiCol_CheckMark] = kCyan;
  c[ImGuiCol_SliderGrab] = kViolet;
  c[ImGuiCol_SliderGrabActive] = ImVec4(0.82f, 0.55f, 1.0f, 1.0f);
  c[ImGuiCol_Button] = kFrame;
  c[ImGuiCol_ButtonHovered] = kFrameHover;
  c[ImGuiCol_ButtonActive] = kFrameActive;
  c[ImGuiCol_Header] = ImVec4(kCyan.x, kCyan.y, kCyan.z, 0.18f);
  c[ImGuiCol_HeaderHovered] = ImVec4(1.0f, 1.0f, 1.0f, 0.07f);
  c[ImGuiCol_HeaderActive] = ImVec4(kCyan.x, kCyan.y, kCyan.z, 0.28f);
  c[ImGuiCol_Separator] = ImVec4(1.0f, 1.0f, 1.0f, 0.08f);
  c[ImGuiCol_SeparatorHovered] = kCyan;
  c[ImGuiCol_SeparatorActive] = kCyan;
  // The grip is invisible in all three of its states.
  c[ImGuiCol_ResizeGrip] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ResizeGripHovered] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ResizeGripActive] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_Tab] = kFrame;
  c[ImGuiCol_TabHovered] = kFrameHover;
  c[ImGuiCol_TabActive] = ImVec4(kCyan.x, kCyan.y, kCyan.z, 0.30f);
  c[ImGuiCol_PlotHistogram] = kViolet;
  c[ImGuiCol_TextSelectedBg] = ImVec4(kCyan.x, kCyan.y, kCyan.z, 0.35f);
  c[ImGuiCol_NavHighlight] = kCyan;
  c[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.55f);
  // Must come after every size is set, as it multiplies what is there: the window padding of 16
  // becomes 24 at scale 1.5.
  style.ScaleAllSizes(scale);
  // Replaces the whole style, so call it with no pushed colours or variables open; a later pop
  // would put an old value back.
  ImGui::GetStyle() = style;
}

}  // namespace orbitone::theme
