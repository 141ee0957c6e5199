/*
 * Applies one row of a constant table to a group of optional scene objects: ChangePeset picks the
 * row, then sets the rig's axis, the sphere state and what is visible. Set-up's starting state
 * matches no row, as it hides the outer lines and all the trails together.
 */
#include "visuals/PresetKochController.h"

#include <glm/vec3.hpp>

#include "platform/core/SceneObject.h"
#include "visuals/RotateAround.h"
#include "visuals/SpheresOnAmplitude.h"

namespace orbitone {

namespace {

void show(SceneObject* object, bool on) {
  if (object) object->setActive(on);
}

// One row of the preset table; `jumpOutside` < 0 leaves that object as it was.
struct Preset {
  float rigY;
  bool spheres;
  bool outer;
  bool bendedJump;
  bool around;
  bool fractalInside;
  int jumpOutside;
};

constexpr Preset kPresets[] = {
    {0, false, true, false, false, false, 0},  // 1
    {0, true, true, false, false, false, 0},   // 2
    {1, true, true, false, false, false, 0},   // 3
    {1, true, true, true, false, false, 0},    // 4
    {1, true, true, false, true, false, -1},   // 5
    {1, true, true, false, false, true, 0},    // 6
    {1, true, true, true, false, false, 1},    // 7
    {1, false, false, true, false, false, 1},  // 8
};

}  // namespace

void PresetKochController::onSetUp() {
  if (_rotateCam) _rotateCam->_rotateAxis = glm::vec3(0.0f);
  if (_spheresOnAmplitude) _spheresOnAmplitude->state = SpheresOnAmplitude::Off;
  show(_innerLines, true);
  show(_outterlines, false);
  show(_trailbendedjump, false);
  show(_trailaround, false);
  show(_trailfractalinside, false);
  show(_trailbendedjumpOutside, false);
}

void PresetKochController::ChangePeset(int scaled) {
  if (scaled < 1 || scaled > 8) return;
  // Presets count from 1 and rows from 0, so preset 8 reads row 7; the range check above keeps the
  // index inside the table.
  const Preset& p = kPresets[scaled - 1];
  if (_rotateCam) _rotateCam->_rotateAxis = glm::vec3(0.0f, p.rigY, 0.0f);
  if (_spheresOnAmplitude)
    _spheresOnAmplitude->state =
        p.spheres ? SpheresOnAmplitude::OnAmplitude : SpheresOnAmplitude::Off;
  show(_innerLines, true);
  show(_outterlines, p.outer);
  show(_trailbendedjump, p.bendedJump);
  show(_trailaround, p.around);
  show(_trailfractalinside, p.fractalInside);
  // Preset 5 holds -1 here, so its result depends on what came before: going from 7 to 5 leaves
  // this object on, from 4 to 5 leaves it off.
  if (p.jumpOutside >= 0) show(_trailbendedjumpOutside, p.jumpOutside == 1);
}

}  // namespace orbitone
