#pragma once
// Draws widgets of the retained widget model with Dear ImGui, once per frame, and hands what
// the user does back to them: a click to Button::click(), a slider's press, drag and release to
// Slider::press(), setValue() and release(). Everything shown is read from the widgets each
// frame; nothing is kept here, so the model stays the one truth that components and the control
// interface see. Call between ImGui::NewFrame() and ImGui::Render().
#include <string_view>

namespace orbitone {

class Button;
class Image;
class Label;
class Slider;
struct Sprite;

// The caption a button shows: the text of the first label on it or below it.
std::string_view buttonCaption(const Button& button);
// A short picture for a sprite name ("play", "pause"), or the name itself.
const char* spriteGlyph(const Sprite& sprite);

// A button with its own caption (or `caption` when given). Greyed out and inert while the widget
// is not interactable. Returns true when it was clicked and took the click.
bool presentButton(Button* button, std::string_view caption = {});
// A button showing an image's picture, e.g. the play/pause button.
bool presentImageButton(Button* button, const Image* image);
// A row of a list, highlighted when `selected`; a click goes to the row's button.
bool presentListEntry(Button* button, bool selected);
// The label's text, or nothing for a missing label.
void presentLabel(const Label* label);
// A slider across `width` pixels (0: the rest of the line).
void presentSlider(Slider* slider, const char* id, float width = 0.0f);
// A slider that only shows its value as a bar, e.g. a load's progress.
void presentProgressBar(const Slider* slider, float width = 0.0f);

}  // namespace orbitone
