#pragma once
// The window's own look: a dark stage, near-black translucent panels, accents taken from the
// visuals (cyan for the current item and focus, violet for sliders, amber for recording),
// rounded corners and an 8-point spacing grid, all scaled by the display's scale.
#include <imgui.h>

namespace orbitone::theme {

// Colours as RGBA in 0..1.
inline const ImVec4 kStage{0.043f, 0.043f, 0.071f, 1.0f};  // #0b0b12
inline const ImVec4 kPanel{0.035f, 0.035f, 0.055f, 0.82f};
inline const ImVec4 kPanelSolid{0.06f, 0.06f, 0.09f, 0.97f};
inline const ImVec4 kRail{0.02f, 0.02f, 0.035f, 0.90f};
inline const ImVec4 kCyan{0.224f, 0.816f, 1.0f, 1.0f};    // #39d0ff
inline const ImVec4 kViolet{0.706f, 0.361f, 1.0f, 1.0f};  // #b45cff
inline const ImVec4 kAmber{1.0f, 0.702f, 0.251f, 1.0f};   // #ffb340
inline const ImVec4 kRed{1.0f, 0.42f, 0.40f, 1.0f};
inline const ImVec4 kGreen{0.40f, 0.90f, 0.60f, 1.0f};
inline const ImVec4 kText{0.93f, 0.94f, 0.97f, 1.0f};
inline const ImVec4 kTextDim{0.62f, 0.64f, 0.72f, 1.0f};  // 5.9:1 on the panels
inline const ImVec4 kFrame{0.13f, 0.13f, 0.19f, 1.0f};
inline const ImVec4 kFrameHover{0.18f, 0.18f, 0.27f, 1.0f};
inline const ImVec4 kFrameActive{0.23f, 0.22f, 0.34f, 1.0f};

// Sizes in points at scale 1.
inline constexpr float kGrid = 8.0f;
inline constexpr float kRailWidth = 56.0f;
inline constexpr float kPanelWidth = 360.0f;
inline constexpr float kBarHeight = 72.0f;
inline constexpr float kRounding = 10.0f;
inline constexpr float kIconButton = 40.0f;
// Below this window width the panel lies over the visuals instead of pushing them aside.
inline constexpr float kOverlayBelowWidth = 900.0f;
inline constexpr int kMinWindowWidth = 640;
inline constexpr int kMinWindowHeight = 400;

ImU32 colour(const ImVec4& c, float alphaScale = 1.0f);
// Sets ImGui's style to the theme at `scale`.
void apply(float scale);

}  // namespace orbitone::theme
