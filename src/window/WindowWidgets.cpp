/*
 * Draws text, buttons and sliders with ImGui on behalf of the app's own Button and Slider models.
 * Each call reads the model afresh and passes presses and drags back to it, so no widget keeps a
 * value here. The only shared state is the font object and the scale, both set from outside.
 * text() and textFitted() shape their string through those fonts when they are set, and slider()
 * adds a caption and a value to sliderTrack().
 */
#include "window/WindowWidgets.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "window/WindowTheme.h"

namespace orbitone::ui {

namespace {
// Not owned. The drawing functions do without it when it is null, but fonts() needs setFonts() to
// have been given a real object.
WindowFonts* gFonts = nullptr;
float gScale = 1.0f;
}  // namespace

void setFonts(WindowFonts* fonts) {
  gFonts = fonts;
}
WindowFonts& fonts() {
  return *gFonts;
}
float scale() {
  return gScale;
}
void setScale(float s) {
  gScale = s;
}

void text(std::string_view s) {
  if (gFonts) s = gFonts->shaped(s);
  // Unformatted and bounded by an end pointer: percent signs show as they are, and the view needs
  // no terminating zero.
  ImGui::TextUnformatted(s.data(), s.data() + s.size());
}

void textDim(std::string_view s) {
  ImGui::PushStyleColor(ImGuiCol_Text, theme::kTextDim);
  text(s);
  ImGui::PopStyleColor();
}

void textFitted(std::string_view s, float width, bool dim) {
  // Shaped before measuring, so that the width is that of the text really drawn.
  if (gFonts) s = gFonts->shaped(s);
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  const float full = ImGui::CalcTextSize(begin, end).x;
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float height = ImGui::GetTextLineHeight();
  // The draw list adds no item to the layout, so this one reserves the space and later answers the
  // hover test. It is at least 1 wide even for an empty text.
  ImGui::Dummy(ImVec2(std::max(1.0f, std::min(full, width)), height));
  const ImU32 col = theme::colour(dim ? theme::kTextDim : theme::kText);
  ImDrawList* list = ImGui::GetWindowDrawList();
  if (full <= width) {
    list->AddText(pos, col, begin, end);
    return;
  }
  // Cut at a character boundary so a multi-byte character is never split.
  const float dots = ImGui::CalcTextSize("...").x;
  // Grows the cut one character at a time while it and the dots still fit. With characters 10
  // wide, dots 12 and a width of 100, eight fit (92) and the ninth would need 102. If not even one
  // fits, only the dots are drawn.
  const char* cut = begin;
  for (const char* p = begin; p < end;) {
    const char* next = p + 1;
    while (next < end && (static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
    if (ImGui::CalcTextSize(begin, next).x + dots > width) break;
    cut = p = next;
  }
  list->AddText(pos, col, begin, cut);
  list->AddText(ImVec2(pos.x + ImGui::CalcTextSize(begin, cut).x, pos.y), col, "...");
  // Only a shortened text reaches this, and its tooltip shows the whole of it.
  if (ImGui::IsItemHovered()) {
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(begin, end);
    ImGui::EndTooltip();
  }
}

void heading(std::string_view s) {
  // A null font makes ImGui push its default one, so the pop below is matched either way.
  ImGui::PushFont(gFonts ? gFonts->font(WindowFonts::Size::Title) : nullptr);
  text(s);
  ImGui::PopFont();
}

void subheading(std::string_view s) {
  ImGui::Spacing();
  ImGui::PushFont(gFonts ? gFonts->font(WindowFonts::Size::Small) : nullptr);
  ImGui::PushStyleColor(ImGuiCol_Text, theme::kTextDim);
  text(s);
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

bool button(Button* model, std::string_view caption, const char* tooltip, bool current,
            float width) {
  const bool usable = model && model->interactable() && model->isLive();
  if (gFonts) gFonts->note(caption);
  // The ImGui button below is named "##b" for every caller, so the model's address is what tells
  // two buttons with the same caption apart.
  ImGui::PushID(model ? static_cast<const void*>(model) : caption.data());
  if (current) {
    ImGui::PushStyleColor(ImGuiCol_Button,
                          ImVec4(theme::kCyan.x, theme::kCyan.y, theme::kCyan.z, 0.30f));
    ImGui::PushStyleColor(ImGuiCol_Text, theme::kCyan);
  }
  ImGui::BeginDisabled(!usable);
  // The caption is drawn as text, not given to ImGui as a label: a "##" inside a name must
  // show, not become an id.
  const ImVec2 textSize = ImGui::CalcTextSize(caption.data(), caption.data() + caption.size());
  const float w = width > 0.0f ? width : textSize.x + ImGui::GetStyle().FramePadding.x * 2;
  const bool pressed = ImGui::Button("##b", ImVec2(w, ImGui::GetFrameHeight()));
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  // Centred, but never nearer the left edge than the padding: in a button 100 wide a text of 60
  // starts at 20, while one of 96 starts at the padding instead of 2. Drawn before EndDisabled and
  // the colour pop so it gets the faded or cyan look too.
  ImGui::GetWindowDrawList()->AddText(
      ImVec2(min.x + std::max(ImGui::GetStyle().FramePadding.x, (max.x - min.x - textSize.x) / 2),
             min.y + (max.y - min.y - textSize.y) / 2),
      ImGui::GetColorU32(ImGuiCol_Text), caption.data(), caption.data() + caption.size());
  ImGui::EndDisabled();
  // The button is still the last item, as the caption went to the draw list; the flag lets a
  // disabled button explain itself.
  if (tooltip && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("%s", tooltip);
  if (current) ImGui::PopStyleColor(2);
  ImGui::PopID();
  // The model has the last word: a press counts only if click() returns true, and a null model is
  // never reached.
  return pressed && usable && model->click();
}

void slider(Slider* model, const char* id, std::string_view caption, const char* format,
            float shownScale, const char* tooltip) {
  if (!model) return;
  ImGui::PushID(id);
  ImGui::BeginGroup();
  text(caption);
  char value[32];
  // The scale affects only the number shown: 0.35 with a scale of 100 and "%.0f" reads 35, while
  // the model keeps 0.35. The format must take a double.
  std::snprintf(value, sizeof value, format, static_cast<double>(model->value() * shownScale));
  ImGui::SameLine(ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(value).x +
                  ImGui::GetCursorPosX() - ImGui::GetStyle().ItemSpacing.x * 0);
  ImGui::TextColored(theme::kTextDim, "%s", value);
  sliderTrack(model, "##s", -1.0f);
  // Closing the group makes caption, value and track one item, so the tooltip shows over any of
  // them.
  ImGui::EndGroup();
  if (tooltip && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("%s", tooltip);
  ImGui::PopID();
}

void sliderTrack(Slider* model, const char* id, float width, bool usable) {
  if (!model) return;
  ImGui::BeginDisabled(!model->interactable() || !usable);
  float v = model->value();
  ImGui::SetNextItemWidth(width);
  // A range of nothing (a song not loaded yet) still draws a track.
  const float top = std::max(model->minValue() + 0.001f, model->maxValue());
  // The empty format leaves the track without a number, and NoInput keeps Ctrl+click from turning
  // it into a text field.
  const bool changed =
      ImGui::SliderFloat(id, &v, model->minValue(), top, "", ImGuiSliderFlags_NoInput);
  // The press goes before the first new value, so the model knows it is held when that value
  // arrives.
  if (ImGui::IsItemActivated()) model->press();
  if (changed) model->setValue(v);
  // A release that ImGui never reports (the widget went away mid-drag) still ends the drag.
  if (ImGui::IsItemDeactivated())
    model->release();
  else if (model->held() && !ImGui::IsItemActive())
    model->release();
  ImGui::EndDisabled();
}

}  // namespace orbitone::ui
