/*
 * Checks that each operation of ReverbController sets the right preset on the ReverbFilter of the
 * same object. A table pairs operation names with preset names and numbers, and a loop calls each
 * operation through its member pointer and compares the filter with the row. The controller has to
 * find its filter during a frame step before any operation is called.
 */
#include "spatial/ReverbController.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

TEST(ReverbControllerTest, EachButtonChoosesItsPresetOnTheFilterBesideIt) {
  struct Row {
    const char* operation;
    const char* preset;
    int index;
  };
  // Button names as the screen knows them; several differ from their preset's name.
  const Row rows[kReverbPresetCount] = {
      {"Off", "Off", 0},
      {"Generic", "Generic", 1},
      {"PaddedCell", "PaddedCell", 2},
      {"Room", "Room", 3},
      {"Bathroom", "Bathroom", 4},
      {"livingRoom", "Livingroom", 5},
      {"stoneRoom", "Stoneroom", 6},
      {"Auditorium", "Auditorium", 7},
      {"concertHall", "Concerthall", 8},
      {"cave", "Cave", 9},
      {"Arena", "Arena", 10},
      {"Hangar", "Hangar", 11},
      {"CarpettedHall", "CarpetedHallway", 12},
      {"Hallway", "Hallway", 13},
      {"StoneCollidor", "StoneCorridor", 14},
      {"Alley", "Alley", 15},
      {"Forest", "Forest", 16},
      {"City", "City", 17},
      {"Mountains", "Mountains", 18},
      {"Quarry", "Quarry", 19},
      {"Plains", "Plain", 20},
      {"ParkingLot", "ParkingLot", 21},
      {"BigPipe", "SewerPipe", 22},
      {"Underwater", "Underwater", 23},
      {"Drugged", "Drugged", 24},
      {"Dizzy", "Dizzy", 25},
      {"Pyscotic", "Psychotic", 26},
  };

  Runtime runtime;
  SceneObject* listener = runtime.createObject("Listener");
  // Added before the filter, so the controller cannot find it at this point; the step below gives
  // it the chance.
  auto* controller = listener->add<ReverbController>();
  auto* filter = listener->add<ReverbFilter>();
  runtime.step();
  ASSERT_EQ(controller->filter, filter);

  const auto& operations = ReverbController::operations();
  // One index walks both tables, so the order of operations() is part of what is tested: a
  // reordered entry fails on its name.
  for (int i = 0; i < kReverbPresetCount; ++i) {
    const Row& row = rows[i];
    EXPECT_EQ(operations[i].name, row.operation);
    // Start from another preset so every button is seen to change it.
    filter->setPreset(row.index == 9 ? ReverbPreset::Room : ReverbPreset::Cave);
    (controller->*operations[i].call)();
    // The enum's numeric value is checked along with the name, so inserting or moving a preset
    // fails here.
    EXPECT_EQ(static_cast<int>(filter->preset()), row.index) << row.operation;
    EXPECT_STREQ(reverbPresetName(filter->preset()), row.preset) << row.operation;
  }

  // The named cases called directly, as the bound buttons do.
  controller->BigPipe();
  EXPECT_EQ(filter->preset(), ReverbPreset::SewerPipe);
  controller->Plains();
  EXPECT_EQ(filter->preset(), ReverbPreset::Plain);
  controller->Pyscotic();
  EXPECT_EQ(filter->preset(), ReverbPreset::Psychotic);
}

}  // namespace
}  // namespace orbitone
