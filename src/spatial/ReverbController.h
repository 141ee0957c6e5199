#pragma once
// One button per reverb preset: each operation puts its preset on the reverb filter beside this
// component, replacing the previous one at once. Several button names differ from the preset
// they choose (BigPipe is SewerPipe, Plains is Plain, Pyscotic is Psychotic).
#include <array>
#include <string_view>

#include "platform/audio/ReverbFilter.h"
#include "platform/core/Component.h"

namespace orbitone {

class ReverbController : public Component {
 public:
  struct Operation {
    std::string_view name;
    void (ReverbController::*call)();
    ReverbPreset preset;
  };
  // Every preset operation by the name the screen binds it under, in preset order.
  static const std::array<Operation, kReverbPresetCount>& operations();

  void Off();
  void Generic();
  void PaddedCell();
  void Room();
  void Bathroom();
  void livingRoom();
  void stoneRoom();
  void Auditorium();
  void concertHall();
  void cave();
  void Arena();
  void Hangar();
  void CarpettedHall();
  void Hallway();
  void StoneCollidor();
  void Alley();
  void Forest();
  void City();
  void Mountains();
  void Quarry();
  void Plains();
  void ParkingLot();
  void BigPipe();
  void Underwater();
  void Drugged();
  void Dizzy();
  void Pyscotic();

  const char* typeName() const override { return "ReverbController"; }

  ReverbFilter* filter = nullptr;

 protected:
  void onSetUp() override;

 private:
  void choose(ReverbPreset preset);

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("filter", filter);
  }
};

}  // namespace orbitone
