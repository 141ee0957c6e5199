/*
 * Routes named button operations to one reverb filter. A screen can look an operation up in the
 * table and call it through its member pointer, or call the method directly; both ways end in
 * choose, which hands the preset to the filter. The controller stores no current preset of its
 * own, so the filter pointer is the only state the operations share. onSetUp settles which filter
 * that is, and choices made while there is none are dropped.
 */
#include "spatial/ReverbController.h"

#include "platform/core/SceneObject.h"

namespace orbitone {

// Each row ties a bound name to a method and to the preset that method passes to choose. Nothing
// checks that the last two agree, so change a row and its method together. The array size is fixed
// by kReverbPresetCount: a surplus row fails to compile, but a missing one leaves a trailing entry
// with an empty name and a null method pointer. The table is built on the first call and lives
// until the program ends, so references to it stay valid.
const std::array<ReverbController::Operation, kReverbPresetCount>& ReverbController::operations() {
  static const std::array<Operation, kReverbPresetCount> table{{
      {"Off", &ReverbController::Off, ReverbPreset::Off},
      {"Generic", &ReverbController::Generic, ReverbPreset::Generic},
      {"PaddedCell", &ReverbController::PaddedCell, ReverbPreset::PaddedCell},
      {"Room", &ReverbController::Room, ReverbPreset::Room},
      {"Bathroom", &ReverbController::Bathroom, ReverbPreset::Bathroom},
      {"livingRoom", &ReverbController::livingRoom, ReverbPreset::Livingroom},
      {"stoneRoom", &ReverbController::stoneRoom, ReverbPreset::Stoneroom},
      {"Auditorium", &ReverbController::Auditorium, ReverbPreset::Auditorium},
      {"concertHall", &ReverbController::concertHall, ReverbPreset::Concerthall},
      {"cave", &ReverbController::cave, ReverbPreset::Cave},
      {"Arena", &ReverbController::Arena, ReverbPreset::Arena},
      {"Hangar", &ReverbController::Hangar, ReverbPreset::Hangar},
      {"CarpettedHall", &ReverbController::CarpettedHall, ReverbPreset::CarpetedHallway},
      {"Hallway", &ReverbController::Hallway, ReverbPreset::Hallway},
      {"StoneCollidor", &ReverbController::StoneCollidor, ReverbPreset::StoneCorridor},
      {"Alley", &ReverbController::Alley, ReverbPreset::Alley},
      {"Forest", &ReverbController::Forest, ReverbPreset::Forest},
      {"City", &ReverbController::City, ReverbPreset::City},
      {"Mountains", &ReverbController::Mountains, ReverbPreset::Mountains},
      {"Quarry", &ReverbController::Quarry, ReverbPreset::Quarry},
      {"Plains", &ReverbController::Plains, ReverbPreset::Plain},
      {"ParkingLot", &ReverbController::ParkingLot, ReverbPreset::ParkingLot},
      {"BigPipe", &ReverbController::BigPipe, ReverbPreset::SewerPipe},
      {"Underwater", &ReverbController::Underwater, ReverbPreset::Underwater},
      {"Drugged", &ReverbController::Drugged, ReverbPreset::Drugged},
      {"Dizzy", &ReverbController::Dizzy, ReverbPreset::Dizzy},
      {"Pyscotic", &ReverbController::Pyscotic, ReverbPreset::Psychotic},
  }};
  return table;
}

// A filter found on the object replaces one set from outside, so presets chosen after set-up go to
// the object's own filter.
void ReverbController::onSetUp() {
  // The filter beside this component; one handed over by the screen stays when there is none.
  if (auto* own = object().component<ReverbFilter>()) filter = own;
}

// The one place that touches the filter. With a null filter the choice is lost, not kept for a
// filter that arrives later.
void ReverbController::choose(ReverbPreset preset) {
  if (filter) filter->setPreset(preset);
}

// Off is a preset like the others: the filter component is neither disabled nor removed here.
void ReverbController::Off() {
  choose(ReverbPreset::Off);
}
void ReverbController::Generic() {
  choose(ReverbPreset::Generic);
}
void ReverbController::PaddedCell() {
  choose(ReverbPreset::PaddedCell);
}
void ReverbController::Room() {
  choose(ReverbPreset::Room);
}
void ReverbController::Bathroom() {
  choose(ReverbPreset::Bathroom);
}
void ReverbController::livingRoom() {
  choose(ReverbPreset::Livingroom);
}
void ReverbController::stoneRoom() {
  choose(ReverbPreset::Stoneroom);
}
void ReverbController::Auditorium() {
  choose(ReverbPreset::Auditorium);
}
void ReverbController::concertHall() {
  choose(ReverbPreset::Concerthall);
}
void ReverbController::cave() {
  choose(ReverbPreset::Cave);
}
void ReverbController::Arena() {
  choose(ReverbPreset::Arena);
}
void ReverbController::Hangar() {
  choose(ReverbPreset::Hangar);
}
void ReverbController::CarpettedHall() {
  choose(ReverbPreset::CarpetedHallway);
}
void ReverbController::Hallway() {
  choose(ReverbPreset::Hallway);
}
void ReverbController::StoneCollidor() {
  choose(ReverbPreset::StoneCorridor);
}
void ReverbController::Alley() {
  choose(ReverbPreset::Alley);
}
void ReverbController::Forest() {
  choose(ReverbPreset::Forest);
}
void ReverbController::City() {
  choose(ReverbPreset::City);
}
void ReverbController::Mountains() {
  choose(ReverbPreset::Mountains);
}
void ReverbController::Quarry() {
  choose(ReverbPreset::Quarry);
}
void ReverbController::Plains() {
  choose(ReverbPreset::Plain);
}
void ReverbController::ParkingLot() {
  choose(ReverbPreset::ParkingLot);
}
void ReverbController::BigPipe() {
  choose(ReverbPreset::SewerPipe);
}
void ReverbController::Underwater() {
  choose(ReverbPreset::Underwater);
}
void ReverbController::Drugged() {
  choose(ReverbPreset::Drugged);
}
void ReverbController::Dizzy() {
  choose(ReverbPreset::Dizzy);
}
void ReverbController::Pyscotic() {
  choose(ReverbPreset::Psychotic);
}

}  // namespace orbitone
