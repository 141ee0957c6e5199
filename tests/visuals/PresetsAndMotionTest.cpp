/*
 * Checks the components that react to presets, sound or time by stepping a small scene and
 * comparing the resulting angles, colours and active flags. The motion tests write band or
 * amplitude levels into a shared analyser, and the expected turn is speed times level times
 * elapsed time. The preset and spectrum tests instead call the switching methods and read a row of
 * objects back as a string of 0s and 1s. Those rows run in sequence on one controller, so each
 * call starts from the state the previous one left, and reordering them can change what is
 * expected.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawable.h"
#include "visuals/PresetKochController.h"
#include "visuals/RotateAndlook.h"
#include "visuals/RotateAround.h"
#include "visuals/RotateCam.h"
#include "visuals/SpectrumManager.h"
#include "visuals/SpheresOnAmplitude.h"

namespace orbitone {
namespace {

// The angle in degrees an object has turned about the world's up axis, from its forward axis.
float yawDegrees(const SceneObject& o) {
  // Forward {0, 0, 1} gives 0 and {1, 0, 0} gives 90. The result wraps at 180 either way, so the
  // tests keep their turns below that.
  const glm::vec3 f = o.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Holds one runtime and an analyser that has already been set up, so a test can write levels at
// once and they survive into its first step.
class Motion : public ::testing::Test {
 protected:
  Motion() {
    peer = runtime.createObject("Peer")->add<AudioPeer>();
    runtime.step();  // the analyser's set-up clears its arrays; values are written after it
  }
  Runtime runtime;
  AudioPeer* peer = nullptr;
};

TEST_F(Motion, SpheresLightInTheirOwnColourAboveTheThresholdWhileReacting) {
  SceneObject* group = runtime.createObject("Spheres");
  for (int i = 0; i < 5; ++i)
    runtime.createObject("Sphere", group)->add<MeshDrawable>()->setMesh(Mesh::sphere());
  // The spheres are the group's children and are picked up at set-up, so they must exist before
  // the step below.
  auto* spheres = group->add<SpheresOnAmplitude>();
  spheres->_audioPeer = peer;
  spheres->_material = Material::create("SphereGlow");
  spheres->_colorOff = {0.02f, 0.02f, 0.02f, 1};
  spheres->_colorGradient = Gradient::between({1, 0, 0, 1}, {0, 0, 1, 1});
  spheres->_emissionMultiplier = 4;
  spheres->_threshold = 0.5f;
  runtime.step();

  ASSERT_EQ(spheres->sphereMaterials().size(), 5u);
  EXPECT_EQ(spheres->litColors()[0], glm::vec4(1, 0, 0, 1));  // first at 0, last at 1
  EXPECT_EQ(spheres->litColors()[4], glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(group->child(2)->component<MeshDrawable>()->material(), spheres->sphereMaterials()[2]);
  EXPECT_NE(spheres->sphereMaterials()[2], spheres->_material);

  // Sphere i listens to band i. Against the threshold of 0.5 these levels put spheres 0 and 4
  // above, sphere 1 exactly on it and sphere 2 below.
  peer->_audioBandBuffer = {0.9f, 0.5f, 0.2f, 1.0f, 0.6f, 1, 1, 1};
  auto glow = [&](int i) {
    return spheres->sphereMaterials()[std::size_t(i)]->getColor(Material::kEmissionColor);
  };
  runtime.step();  // state Off: all unlit, however loud
  for (int i = 0; i < 5; ++i) EXPECT_EQ(glow(i), spheres->_colorOff);

  spheres->state = SpheresOnAmplitude::OnAmplitude;
  runtime.step();
  // Lit colour times multiplier times level: the red channel is 1 * 4 * 0.9 = 3.6. For sphere 4
  // below, blue is 1 * 4 * 0.6 = 2.4.
  EXPECT_EQ(glow(0), spheres->litColors()[0] * 4.0f * 0.9f);
  EXPECT_EQ(glow(1), spheres->_colorOff);  // equal to the threshold is not above it
  EXPECT_EQ(glow(2), spheres->_colorOff);
  EXPECT_EQ(glow(4), spheres->litColors()[4] * 4.0f * 0.6f);
}

TEST_F(Motion, EachPresetSetsTheRigTheSpheresAndTheSixObjects) {
  auto* controller = runtime.createObject("Presets")->add<PresetKochController>();
  auto* rig = runtime.createObject("Rig")->add<RotateAround>();
  rig->_audioPeer = peer;
  rig->_rotateSpeed = {0, 90, 0};
  rig->_left = true;
  // The holder has no children, so there is nothing to light; this test only reads the state the
  // controller sets.
  SceneObject* spheresHolder = runtime.createObject("Spheres");
  auto* spheres = spheresHolder->add<SpheresOnAmplitude>();
  controller->_rotateCam = rig;
  controller->_spheresOnAmplitude = spheres;
  // Addresses of the controller's own fields, so that assigning through them fills the controller
  // in. Their order here is the order of the digits in state().
  SceneObject** six[] = {&controller->_innerLines,         &controller->_outterlines,
                         &controller->_trailbendedjump,    &controller->_trailaround,
                         &controller->_trailfractalinside, &controller->_trailbendedjumpOutside};
  for (SceneObject** o : six) *o = runtime.createObject("Part");
  runtime.step();

  auto state = [&] {
    std::string s;
    // Reads each object's own flag, so a parent's state plays no part in the string.
    for (SceneObject** o : six) s += (*o)->ownActive() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(state(), "100000");  // set-up: the inner lines alone, rig still, spheres off

  // rigY is the Y part of the rig's rotation axis: 1 lets it turn, 0 holds it still.
  struct Row {
    int preset;
    float rigY;
    SpheresOnAmplitude::_state spheres;
    const char* objects;
  };
  // Preset 5 leaves the outside jump trail as the preset before it left it: after 7 it stays on.
  const Row rows[] = {{1, 0, SpheresOnAmplitude::Off, "110000"},
                      {2, 0, SpheresOnAmplitude::OnAmplitude, "110000"},
                      {3, 1, SpheresOnAmplitude::OnAmplitude, "110000"},
                      {4, 1, SpheresOnAmplitude::OnAmplitude, "111000"},
                      {5, 1, SpheresOnAmplitude::OnAmplitude, "110100"},
                      {6, 1, SpheresOnAmplitude::OnAmplitude, "110010"},
                      {7, 1, SpheresOnAmplitude::OnAmplitude, "111001"},
                      {5, 1, SpheresOnAmplitude::OnAmplitude, "110101"},
                      {8, 1, SpheresOnAmplitude::Off, "101001"}};
  // The order of the rows matters. Preset 5 appears twice, giving "110100" after preset 4 and
  // "110101" after preset 7.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.preset);
    controller->ChangePeset(row.preset);
    EXPECT_EQ(rig->_rotateAxis, glm::vec3(0, row.rigY, 0));
    EXPECT_EQ(spheres->state, row.spheres);
    EXPECT_EQ(state(), row.objects);
  }
  // Numbers just outside 1 to 8 must change nothing, so the objects stay as preset 8 left them.
  for (int outside : {0, 9}) {
    controller->ChangePeset(outside);
    EXPECT_EQ(state(), "101001");
  }

  // The rig turns with band 1 while a preset lets it; presets 1 and 2 stop it where it is.
  controller->ChangePeset(3);
  peer->_audioBandBuffer[1] = 0.5f;
  runtime.stepFrames(10, 0.1);
  EXPECT_NEAR(yawDegrees(rig->object()), 45.0f, 1e-3f);  // 90 deg/s x 0.5 x 1 s
  controller->ChangePeset(2);
  runtime.stepFrames(10, 0.1);
  EXPECT_NEAR(yawDegrees(rig->object()), 45.0f, 1e-3f);
}

TEST_F(Motion, RigTurnsTheOtherWayWhenNotLeftAndUsesBandFiveForItsZAxis) {
  auto* left = runtime.createObject("Left")->add<RotateAround>();
  auto* right = runtime.createObject("Right")->add<RotateAround>();
  for (RotateAround* rig : {left, right}) {
    rig->_audioPeer = peer;
    // Both axes are switched on at once, with bands 1 and 5 at different levels, so that swapping
    // the bands would change both results.
    rig->_rotateAxis = {0, 1, 1};
    rig->_rotateSpeed = {0, 60, 30};
  }
  left->_left = true;
  peer->_audioBandBuffer[1] = 1.0f;
  peer->_audioBandBuffer[5] = 0.5f;
  runtime.step(0.5);
  // Degrees for this one step: 60 * 1.0 * 0.5 s = 30 about Y, and 30 * 0.5 * 0.5 s = 7.5 about Z.
  EXPECT_FLOAT_EQ(left->_rotateResulty, 30.0f);
  EXPECT_FLOAT_EQ(left->_rotateResultz, 7.5f);
  // Turning about its own Z axis leaves an object's forward direction alone, so the yaw shows the
  // Y part by itself.
  EXPECT_NEAR(yawDegrees(left->object()), 30.0f, 1e-3f);
  EXPECT_NEAR(yawDegrees(right->object()), -30.0f, 1e-3f);
}

TEST_F(Motion, CameraRigTurnsWithTheBufferedAmplitudeWhileItsCameraFacesIt) {
  SceneObject* rigObject = runtime.createObject("CamRig");
  // Placed away from the origin, so that a camera facing the world's centre instead of the rig
  // would fail.
  rigObject->setPosition({1, 2, 3});
  // The eye is only parented to the rig and not assigned to any of its fields.
  SceneObject* eye = runtime.createObject("Eye", rigObject);
  eye->setLocalPosition({0, 4, -10});
  auto* rig = rigObject->add<RotateCam>();
  rig->_audioPeer = peer;
  rig->_rotateAxis = {0, 1, 0};
  rig->_rotateSpeed = {0, 40, 0};
  peer->_AmplitudeBuffer = 1.5f;  // may exceed 1
  runtime.stepFrames(4, 0.25);
  // 40 degrees a second * 1.5 * 1 second = 60. A level clamped to 1 would give 40.
  EXPECT_NEAR(yawDegrees(*rigObject), 60.0f, 1e-3f);
  const glm::vec3 toRig = glm::normalize(rigObject->position() - eye->position());
  // Facing is checked after the turn from world positions; 0.99 allows about 8 degrees of error.
  EXPECT_GT(glm::dot(eye->forward(), toRig), 0.99f);
}

TEST_F(Motion, OrbitingRigCircles20DegreesASecondAboutItsTargetAndAimsTheCamera) {
  SceneObject* target = runtime.createObject("Target");
  target->setPosition({2, 0, 5});
  SceneObject* orbiting = runtime.createObject("Orbiting");
  orbiting->setPosition({2, 0, 0});  // 5 in front of the target
  SceneObject* eye = runtime.createObject("Camera");
  eye->setPosition({0, 3, -8});
  auto* look = orbiting->add<RotateAndlook>();
  look->target = target;
  look->speedMod = 1;
  look->mainCamera = eye->add<Camera>();
  // Set-up has to run before the target is moved below. A step this short turns the orbit by only
  // 0.00000002 degrees, so the quarter turn still starts from the initial place.
  runtime.step(1e-9);  // set-up; the orbit has not moved yet
  EXPECT_GT(glm::dot(eye->forward(), glm::normalize(target->position() - eye->position())), 0.999f);
  // Moved far away, so that an orbit which read the target again would miss the distance of 5
  // checked below.
  target->setPosition({50, 0, 0});  // the point was taken at set-up
  // 9 * 0.5 s = 4.5 s, and 4.5 * 20 = 90 degrees.
  runtime.stepFrames(9, 0.5);       // 90 degrees
  const glm::vec3 p = orbiting->position();
  EXPECT_NEAR(glm::distance(p, glm::vec3(2, 0, 5)), 5.0f, 1e-3f);
  // The offset from the point goes from {0, 0, -5} to 5 along X. The absolute value accepts either
  // direction of travel.
  EXPECT_NEAR(std::abs(p.x - 2.0f), 5.0f, 1e-3f);  // a quarter turn: beside the point
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);
}

TEST(SpectrumManagerTest, EachChoiceShowsOneSetWithItsPanelAndTheControlPanelComesBack) {
  Runtime runtime;
  auto* manager = runtime.createObject("SpectrumManager")->add<SpectrumManager>();
  // The order gives the digits of state(): the fourth is the lines, the eighth the atomic panel.
  SceneObject** nine[] = {&manager->Rays,       &manager->rayPreset,    &manager->kotchBox,
                          &manager->kotchLines, &manager->circles,      &manager->trailPreset,
                          &manager->BoxPreset,  &manager->AtomicPreset, &manager->circlePreset};
  for (SceneObject** o : nine) {
    *o = runtime.createObject("Part");
    (*o)->setActive(o == &manager->AtomicPreset);  // the atomic panel starts on
  }
  // Switched off explicitly, so that finding the lines on after the first step is the work of
  // set-up.
  manager->kotchLines->setActive(false);
  manager->specChangeCanvas = runtime.createObject("SpecChange");
  manager->specButton = runtime.createObject("SpecButton");
  auto state = [&] {
    std::string s;
    for (SceneObject** o : nine) s += (*o)->ownActive() ? '1' : '0';
    return s;
  };
  runtime.step();
  EXPECT_EQ(state(), "000100010");  // set-up turns the lines on and nothing else

  using Op = void (SpectrumManager::*)();
  // The first row also shows the atomic panel going off. ShowRay comes twice to prove that it sets
  // a state and does not toggle, and IceL leaves all nine off.
  const std::pair<Op, const char*> rows[] = {
      {&SpectrumManager::ShowKotchBox, "001000100"}, {&SpectrumManager::ShowLines, "000101000"},
      {&SpectrumManager::Circles, "000010001"},      {&SpectrumManager::ShowRay, "110000000"},
      {&SpectrumManager::ShowRay, "110000000"},      {&SpectrumManager::IceL, "000000000"}};
  for (const auto& [op, expected] : rows) {
    (manager->*op)();
    EXPECT_EQ(state(), expected);
  }

  manager->HideSpectrums();
  EXPECT_FALSE(manager->specChangeCanvas->ownActive());
  manager->showSpecs();
  EXPECT_TRUE(manager->specChangeCanvas->ownActive());
  // Panel and button trade places: the manager's own object goes off and the button comes on. The
  // call that reverses this is made on the inactive object, so it must work without the manager
  // being updated.
  manager->HideSpectrumControl();
  EXPECT_FALSE(manager->object().ownActive());
  EXPECT_TRUE(manager->specButton->ownActive());
  manager->ShowSPectrumControl();
  EXPECT_TRUE(manager->object().ownActive());
  EXPECT_FALSE(manager->specButton->ownActive());
}

}  // namespace
}  // namespace orbitone
