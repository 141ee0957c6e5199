#include "spatial/Sorround.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "player/TimeText.h"

namespace orbitone {

namespace {

constexpr float kRadiusHeldAbove = 2.0f;
constexpr float kFastestSpeedToRaise = 5.0f;
constexpr float kSlowestSpeedToLower = 0.0f;
constexpr float kSpeedStep = 0.1f;

}  // namespace

Sorround::Sorround(Settings settings)
    : radius(settings.radius),
      axis(settings.axis),
      speed(settings.speed),
      upperLimit(settings.upperLimit),
      lowerLimit(settings.lowerLimit),
      delay(settings.delay),
      settings_(settings),
      random_(std::random_device{}()) {}

void Sorround::onSetUp() {
  // Every launch starts at the configured pace about the configured axis, whatever a previous
  // run or a set-up order left in the fields.
  speed = settings_.speed;
  axis = settings_.axis;
}

void Sorround::SpeedCase(bool speedForward) {
  if (speedForward) {
    if (speed <= kFastestSpeedToRaise) speed += kSpeedStep;
  } else {
    if (speed >= kSlowestSpeedToLower) speed -= kSpeedStep;
  }
}

float Sorround::pickHeight() {
  // Both limits included, in whichever order the screen stored them.
  const float low = std::min(lowerLimit, upperLimit);
  const float high = std::max(lowerLimit, upperLimit);
  if (low == high) return low;
  std::uniform_real_distribution<float> between(
      low, std::nextafter(high, std::numeric_limits<float>::infinity()));
  return std::min(between(random_), high);
}

void Sorround::onFrame() {
  if (SpeedText) SpeedText->setText(FormatGeneralNumber(speed));

  SceneObject& self = object();
  if (Turret && glm::length(axis) > 0.0f)
    self.rotateAround(Turret->position(), glm::normalize(axis), speed);

  time += static_cast<float>(runtime().clock().deltaTime());
  if (time > delay) {
    prevHeight = height;
    height = pickHeight();
    time = 0.0f;
  }
  glm::vec3 position = self.position();
  position.y = prevHeight + (height - prevHeight) * std::clamp(time, 0.0f, 1.0f);
  self.setPosition(position);

  if (Turret && radius > kRadiusHeldAbove) {
    const glm::vec3 centre = Turret->position();
    const glm::vec3 offset = self.position() - centre;
    const float distance = glm::length(offset);
    // An object sitting on the centre has no direction to keep; it stays on the centre.
    const glm::vec3 direction = distance > 0.0f ? offset / distance : glm::vec3(0.0f);
    self.setPosition(centre + direction * radius);
  }
}

}  // namespace orbitone
