#pragma once
// A title that scrolls when it is wider than its box: it rests at the start for `restSeconds`,
// runs left at `pointsPerSecond` until its end has shown, rests again, and starts over. The
// drawing side tells it the text's and the box's widths each frame (they change with the font
// scale and the window); the offset moves on the frame clock.
#include "platform/core/Component.h"

namespace orbitone {

class Label;

class ScrollingTitle : public Component {
 public:
  Label* text = nullptr;
  float pointsPerSecond = 40.0f;
  float restSeconds = 1.5f;

  void setWidths(float textWidth, float boxWidth);
  // How far left the text is drawn, in points (0 while it fits).
  float offset() const { return offset_; }
  bool scrolling() const { return textWidth_ > boxWidth_; }

  const char* typeName() const override { return "ScrollingTitle"; }

 protected:
  void onFrame() override;

 private:
  float textWidth_ = 0.0f;
  float boxWidth_ = 0.0f;
  float offset_ = 0.0f;
  float restLeft_ = 0.0f;
  bool atEnd_ = false;
};

}  // namespace orbitone
