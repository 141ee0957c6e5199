#pragma once
// Drives the swipeable tab strip by tab number: 0 playlist, 1 spectrum, 2 manual, 3 settings.
// Each operation subscribes the tab-change log line again before it switches (so after k calls
// a change writes k lines), then activates the tab and remembers its number.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace orbitone {

class Image;
class TabStrip;

class Demo : public Component {
 public:
  static constexpr int kPlayList = 0;
  static constexpr int kSpectrum = 1;
  static constexpr int kManual = 2;
  static constexpr int kSettings = 3;

  void ToPlayList();
  void ToSpectrumChange();
  void ToManualChange();
  void ToSettings();
  void OnTabChange(int index);

  const char* typeName() const override { return "Demo"; }

  TabStrip* Controller = nullptr;
  std::int32_t index = 0;
  std::vector<Image*> tabButtons;

 private:
  void show(int tab, int direction);

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("Controller", Controller).watchField("tabButtons", tabButtons);
    s.addOperation("ToPlayList", [this] { ToPlayList(); });
    s.addOperation("ToSpectrumChange", [this] { ToSpectrumChange(); });
    s.addOperation("ToManualChange", [this] { ToManualChange(); });
    s.addOperation("ToSettings", [this] { ToSettings(); });
    s.addOperation("OnTabChange", [this](int i) { OnTabChange(i); });
    s.watchField("index", index);
  }
};

}  // namespace orbitone
