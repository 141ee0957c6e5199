#include "platform/ui/WidgetPresenter.h"

#include <imgui.h>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace orbitone {

namespace {

bool usable(const Button* button) {
  return button && button->interactable() && button->isLive();
}

// ImGui ids come from the widget's address, so two buttons with the same caption stay apart
// and no id string is built per frame.
bool drawButton(const Button* button, std::string_view caption) {
  ImGui::PushID(button);
  ImGui::BeginDisabled(!usable(button));
  // "##" keeps the caption out of the id; the caption is drawn from the view without a copy.
  const ImVec2 textSize = ImGui::CalcTextSize(caption.data(), caption.data() + caption.size());
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  const ImVec2 size(textSize.x + 2 * padding.x, textSize.y + 2 * padding.y);
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  const bool pressed = ImGui::Button("##button", size);
  ImGui::GetWindowDrawList()->AddText(ImVec2(corner.x + padding.x, corner.y + padding.y),
                                      ImGui::GetColorU32(ImGuiCol_Text), caption.data(),
                                      caption.data() + caption.size());
  ImGui::EndDisabled();
  ImGui::PopID();
  return pressed;
}

}  // namespace

std::string_view buttonCaption(const Button& button) {
  if (const Label* label = button.object().componentInTree<Label>()) return label->text();
  return button.object().name();
}

const char* spriteGlyph(const Sprite& sprite) {
  if (sprite.name == "play") return "\u25B6  Play";
  if (sprite.name == "pause") return "\u25AE\u25AE Pause";
  return sprite.name.c_str();
}

bool presentButton(Button* button, std::string_view caption) {
  if (!button) return false;
  if (caption.empty()) caption = buttonCaption(*button);
  return drawButton(button, caption) && button->click();
}

bool presentImageButton(Button* button, const Image* image) {
  if (!button) return false;
  return presentButton(
      button, image ? std::string_view(spriteGlyph(image->sprite())) : buttonCaption(*button));
}

bool presentListEntry(Button* button, bool selected) {
  if (!button) return false;
  const std::string_view caption = buttonCaption(*button);
  ImGui::PushID(button);
  ImGui::BeginDisabled(!usable(button));
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  const bool pressed = ImGui::Selectable("##entry", selected);
  ImGui::GetWindowDrawList()->AddText(ImVec2(corner.x, corner.y), ImGui::GetColorU32(ImGuiCol_Text),
                                      caption.data(), caption.data() + caption.size());
  ImGui::EndDisabled();
  ImGui::PopID();
  return pressed && button->click();
}

void presentLabel(const Label* label) {
  if (!label) return;
  const std::string& text = label->text();
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void presentSlider(Slider* slider, const char* id, float width) {
  if (!slider) return;
  ImGui::PushID(id);
  ImGui::BeginDisabled(!slider->interactable());
  float value = slider->value();
  ImGui::SetNextItemWidth(width > 0.0f ? width : -1.0f);
  const bool changed = ImGui::SliderFloat("##slider", &value, slider->minValue(),
                                          slider->maxValue(), "", ImGuiSliderFlags_NoInput);
  // Press before the first value, so the slider's owner knows a drag is under way when it
  // sees the value move; release after the last one.
  if (ImGui::IsItemActivated()) slider->press();
  if (changed) slider->setValue(value);
  if (ImGui::IsItemDeactivated()) {
    slider->release();
  } else if (slider->held() && !ImGui::IsItemActive()) {
    // The pointer left without a release reaching this slider (the window lost focus): a hold
    // the user no longer makes must not keep the slider from following playback.
    slider->release();
  }
  ImGui::EndDisabled();
  ImGui::PopID();
}

void presentProgressBar(const Slider* slider, float width) {
  if (!slider) return;
  const float span = slider->maxValue() - slider->minValue();
  const float fraction = span > 0.0f ? (slider->value() - slider->minValue()) / span : 0.0f;
  ImGui::ProgressBar(fraction, ImVec2(width > 0.0f ? width : -1.0f, 0.0f));
}

}  // namespace orbitone
