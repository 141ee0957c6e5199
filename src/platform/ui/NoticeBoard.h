#pragma once
// A notification: a short text that shakes in, stays for a few seconds and fades out. Showing
// a new one replaces the one shown. The drawing side reads text, alpha and the shake offset;
// the timing runs on the frame clock and the tween kit.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace orbitone {

enum class NoticeKind { Info, Success, Warning, Error };

class NoticeBoard : public Component {
 public:
  float shakeSeconds = 0.4f;
  glm::vec2 shakeStrength{14.0f, 0.0f};
  float fadeSeconds = 0.12f;

  void show(std::string text, NoticeKind kind = NoticeKind::Info, float seconds = 4.0f);
  void hide();

  bool visible() const { return alpha_ > 0.0f || shown_; }
  const std::string& text() const { return text_; }
  NoticeKind kind() const { return kind_; }
  float alpha() const { return alpha_; }
  glm::vec2 offset() const { return offset_; }

  const char* typeName() const override { return "NoticeBoard"; }

 private:
  void fadeTo(float alpha);

  std::string text_;
  NoticeKind kind_ = NoticeKind::Info;
  float alpha_ = 0.0f;
  glm::vec2 offset_{0.0f};
  bool shown_ = false;
};

}  // namespace orbitone
