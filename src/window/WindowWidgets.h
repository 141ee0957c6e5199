#pragma once
// Small drawing helpers every page of the window shares: text that notes its characters for the
// font fallback, names cut with an ellipsis (the full name on hover), section headings, model
// buttons and sliders with tooltips. The widgets come from the handles ScreenParts gives.
#include <string_view>

#include <imgui.h>

#include "window/WindowFonts.h"

namespace orbitone {

class Button;
class Label;
class Runtime;
class Slider;

namespace ui {

// The fonts of the window, set once by the window.
void setFonts(WindowFonts* fonts);
WindowFonts& fonts();
float scale();
void setScale(float scale);

void text(std::string_view s);
void textDim(std::string_view s);
// Cut to `width` with an ellipsis; the whole text as a tooltip when cut and hovered.
void textFitted(std::string_view s, float width, bool dim = false);
void heading(std::string_view s);
void subheading(std::string_view s);
// A model button as a text button: greyed and inert while unusable; `tooltip` on hover.
bool button(Button* model, std::string_view caption, const char* tooltip = nullptr,
            bool current = false, float width = 0.0f);
// A model slider with a caption and its value written by `format`.
// `tooltip`, when given, shows over the caption and the track.
void slider(Slider* model, const char* id, std::string_view caption, const char* format,
            float shownScale = 1.0f, const char* tooltip = nullptr);
// The bare track of a model slider, `width` wide (-1: the rest of the row), greyed and inert
// unless the model is interactable and `usable`: a press, the values dragged through and the
// release reach the model as a hand on the screen's slider would.
void sliderTrack(Slider* model, const char* id, float width, bool usable = true);

}  // namespace ui
}  // namespace orbitone
