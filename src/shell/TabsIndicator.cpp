/*
 * Applies a tab change in two parts: first the look of the indicators and buttons, then the
 * listener mode and the 3D button. The look is reset for every image before the chosen one is
 * marked, so the previous tab need not be remembered. Set-up subscribes OnStateChange to the
 * strip, and only if both image lists have entries.
 */
#include "shell/TabsIndicator.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabStrip.h"
#include "player/Script.h"
#include "spatial/EnableOrD.h"
#include "spatial/ManualHandler.h"
#include "spatial/Sorround.h"

namespace orbitone {

namespace {

// Colour components on the 0..1 scale saturate, so (248, 248, 248) and (17, 130, 168) both
// show as white; only the alpha tells the chosen button from the others.
glm::vec4 saturated(float r, float g, float b, float a) {
  return {std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), a};
}

// Gives null when the handler has no controlled object or that object has no Sorround; the result
// is passed on as it is.
Sorround* orbitOf(const ManualHandler& manual) {
  return manual.SoundControlled ? manual.SoundControlled->component<Sorround>() : nullptr;
}

}  // namespace

void TabsIndicator::onSetUp() {
  if (Controller && !Indicators.empty() && !button_Indicators.empty())
    Controller->addTabChangedHandler([this](int i) { OnStateChange(i); });
}

void TabsIndicator::OnStateChange(int index) {
  for (Image* i : Indicators)
    if (i) i->setSprite(InactiveSprite);
  for (Image* i : button_Indicators)
    if (i) i->setColor(saturated(248, 248, 248, 0.1f));
  // A negative index becomes a very large number here, so the size checks below reject it. Each
  // list is checked on its own because their lengths may differ.
  const auto at = static_cast<std::size_t>(index);
  if (at < button_Indicators.size() && button_Indicators[at])
    button_Indicators[at]->setColor(saturated(17, 130, 168, 0.5f));
  if (at < Indicators.size() && Indicators[at]) Indicators[at]->setSprite(ActiveSprite);

  if (index == 2) {
    Script* player = enable3d ? enable3d->manager : nullptr;
    // A spread of exactly 360 is the sign that 3D is off; at any other value turnOn is skipped.
    if (player && player->audioPlayer && player->audioPlayer->spread() == 360.0f)
      enable3d->turnOn(kManualOrbitSpeed);
    if (manual) manual->toManual(orbitOf(*manual));
    if (button3d) button3d->setInteractable(false);
  } else {
    if (manual) manual->toAuto(orbitOf(*manual));
    if (button3d) button3d->setInteractable(true);
  }
}

}  // namespace orbitone
