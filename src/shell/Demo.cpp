/*
 * The tab operations all go through show, which switches the strip and records the number.
 */
#include "shell/Demo.h"

#include "platform/core/Log.h"
#include "platform/ui/TabStrip.h"

namespace orbitone {

void Demo::show(int tab, int direction) {
  if (Controller) {
    // Subscribed before activating; the lambda captures this, so the component must outlive the
    // handler.
    Controller->addTabChangedHandler([this](int i) { OnTabChange(i); });
    Controller->activate(tab, static_cast<SlideDirection>(direction));
  }
  // Set even without a Controller, so it holds the tab last requested.
  index = tab;
}

void Demo::ToPlayList() {
  show(kPlayList, static_cast<int>(SlideDirection::Left));
}

void Demo::ToSpectrumChange() {
  show(kSpectrum, static_cast<int>(SlideDirection::None));
}

void Demo::ToManualChange() {
  show(kManual, static_cast<int>(SlideDirection::None));
}

void Demo::ToSettings() {
  logInfo("you clicked the setting");
  show(kSettings, static_cast<int>(SlideDirection::None));
}

void Demo::OnTabChange(int tab) {
  logInfo("Tab ", tab, " shows");
}

}  // namespace orbitone
