// The orbit's geometry frame by frame, its speed steps, and the 3D toggle that drives it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "spatial/EnableOrD.h"
#include "spatial/Sorround.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

float angleAboutUpDegrees(glm::vec3 offset) {
  return glm::degrees(std::atan2(offset.x, offset.z));
}

class SorroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    turret = runtime.createObject("Turret");
    turret->setPosition({1.0f, 0.0f, -2.0f});
    source = runtime.createObject("Source");
    source->setPosition(turret->position() + glm::vec3(0.0f, 0.0f, 30.0f));
    orbit = source->add<Sorround>();
    orbit->Turret = turret;
    orbit->SpeedText = runtime.createObject("Speed")->add<Label>();
  }
  glm::vec3 offset() const { return source->position() - turret->position(); }

  Runtime runtime;
  SceneObject* turret = nullptr;
  SceneObject* source = nullptr;
  Sorround* orbit = nullptr;
};

TEST_F(SorroundTest, TurnsAFixedAnglePerFrameWhateverTheFrameTime) {
  orbit->speed = 7.0f;  // set-up puts back 0.5 degrees a frame
  orbit->axis = {1.0f, 0.0f, 0.0f};
  runtime.step(1.0 / 60);
  EXPECT_FLOAT_EQ(orbit->speed, 0.5f);
  EXPECT_EQ(orbit->axis, glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(orbit->SpeedText->text(), "0.5");

  const float start = angleAboutUpDegrees(offset());
  runtime.step(1.0 / 60);
  runtime.step(0.25);  // a long frame turns no further than a short one
  EXPECT_NEAR(angleAboutUpDegrees(offset()) - start, 1.0f, 1e-3f);
  // The object turns with its position, so it keeps facing the same way relative to the centre.
  EXPECT_NEAR(glm::degrees(glm::angle(source->rotation())), 1.5f, 1e-2f);
}

TEST_F(SorroundTest, HoldsTheRadiusAboveTwoAndLeavesTheDistanceAloneAtTwoOrLess) {
  source->setPosition(turret->position() + glm::vec3(0.0f, 0.0f, 7.0f));
  runtime.step();
  EXPECT_NEAR(glm::length(offset()), 30.0f, 1e-3f);

  orbit->radius = 2.0f;
  source->setPosition(turret->position() + glm::vec3(0.0f, 0.0f, 7.0f));
  runtime.step();
  EXPECT_NEAR(glm::length(offset()), 7.0f, 1e-3f);
}

TEST_F(SorroundTest, HeightBlendsToEachPickOverOneSecondThenOnTheSphere) {
  orbit->radius = 0.0f;  // measure the height itself, off the sphere
  orbit->lowerLimit = orbit->upperLimit = 4.0f;
  orbit->delay = 2.95f;        // clear of the 0.1 s steps summed in single precision
  runtime.stepFrames(1, 0.1);  // time 0.1
  EXPECT_NEAR(source->position().y, 0.0f, 1e-5f);
  runtime.stepFrames(30, 0.1);  // the pick at 3 s, then 0.1 s into the blend
  EXPECT_NEAR(source->position().y, 0.4f, 1e-4f);
  runtime.stepFrames(5, 0.1);
  EXPECT_NEAR(source->position().y, 2.4f, 1e-4f);
  runtime.stepFrames(10, 0.1);  // reached after one second, then held
  EXPECT_NEAR(source->position().y, 4.0f, 1e-4f);

  // On the sphere the height becomes an elevation at the same distance.
  orbit->radius = 30.0f;
  runtime.step(0.1);
  EXPECT_NEAR(glm::length(offset()), 30.0f, 1e-3f);
  EXPECT_GT(source->position().y, 3.0f);
}

TEST_F(SorroundTest, DelayZeroPicksEveryFrameAndShowsThePreviousPick) {
  orbit->radius = 0.0f;
  orbit->lowerLimit = 10.0f;
  orbit->upperLimit = 2.0f;  // below the lower limit: picks still fall between the two
  for (int frame = 0; frame < 200; ++frame) {
    runtime.step();
    const float y = source->position().y;
    if (frame == 0)
      EXPECT_EQ(y, 0.0f);  // the previous pick of the first frame is the starting 0
    else
      EXPECT_TRUE(y >= 2.0f && y <= 10.0f) << y;
  }

  orbit->lowerLimit = orbit->upperLimit = 0.0f;
  runtime.stepFrames(2);
  EXPECT_EQ(source->position().y, 0.0f);
}

TEST_F(SorroundTest, AnObjectOnTheCentreStaysOnTheCentre) {
  source->setPosition(turret->position());
  runtime.step();
  EXPECT_EQ(source->position(), turret->position());
}

TEST_F(SorroundTest, DisabledItLeavesTheObjectAndTheLabelAlone) {
  runtime.step();
  orbit->setEnabled(false);
  orbit->SpeedText->setText("kept");
  const glm::vec3 where = source->position();
  runtime.stepFrames(10);
  EXPECT_EQ(source->position(), where);
  EXPECT_EQ(orbit->SpeedText->text(), "kept");
}

TEST_F(SorroundTest, SpeedStepsFollowSinglePrecisionDownToTheSixthLowerStep) {
  runtime.step();
  int raises = 0;
  for (; raises < 100; ++raises) {
    const float before = orbit->speed;
    orbit->SpeedCase(true);
    if (orbit->speed == before) break;
  }
  EXPECT_EQ(raises, 46);
  EXPECT_NEAR(orbit->speed, 5.1f, 1e-4f);

  orbit->speed = 0.5f;
  for (int i = 0; i < 5; ++i) orbit->SpeedCase(false);
  EXPECT_GT(orbit->speed, 0.0f);
  EXPECT_LT(orbit->speed, 1e-6f);
  runtime.step();
  EXPECT_EQ(orbit->SpeedText->text(), "1.490116e-08");  // not "0"

  orbit->SpeedCase(false);  // the sixth runs the orbit backwards...
  EXPECT_NEAR(orbit->speed, -0.1f, 1e-6f);
  const float start = angleAboutUpDegrees(offset());
  runtime.step();
  EXPECT_NEAR(angleAboutUpDegrees(offset()) - start, -0.1f, 1e-3f);
  orbit->SpeedCase(false);  // ...and lowering stops there
  EXPECT_NEAR(orbit->speed, -0.1f, 1e-6f);
}

class EnableOrDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = runtime.createObject("Player")->add<Script>();
    script->audioPlayer = runtime.createObject("Source")->add<AudioSource>();
    script->audioPlayer->setSpread(1.0f);
    slider = runtime.createObject("Spread")->add<Slider>(0.0f, 360.0f, 1.0f);
    slider->addChangeHandler([this](float value) { script->SpreadCase(value); });
    slider->addChangeHandler([this](float) { ++sliderChanges; });
    rotater = script->audioPlayer->object().add<Sorround>();
    toggle = runtime.createObject("Toggle")->add<EnableOrD>();
    toggle->enable3d = runtime.createObject("Enable3d");
    toggle->disable3d = runtime.createObject("Disable3d");
    toggle->manager = script;
    toggle->slider = slider;
    toggle->rotater = rotater;
    // The player's own start-up is not what is under test here.
    script->setEnabled(false);
    runtime.step();
  }

  test::DataDirScope dataDir;
  Runtime runtime;
  Script* script = nullptr;
  Slider* slider = nullptr;
  Sorround* rotater = nullptr;
  EnableOrD* toggle = nullptr;
  int sliderChanges = 0;
};

TEST_F(EnableOrDTest, StartsOnThenOffThenOnAgainWhateverSpeedWasSet) {
  EXPECT_FALSE(toggle->enable3d->ownActive());  // 3D on at start
  rotater->SpeedCase(true);
  rotater->SpeedCase(true);

  toggle->Enable3d();
  EXPECT_TRUE(toggle->enable3d->ownActive());
  EXPECT_FALSE(toggle->disable3d->ownActive());
  EXPECT_FLOAT_EQ(script->audioPlayer->spread(), 360.0f);
  EXPECT_FLOAT_EQ(slider->value(), 360.0f);
  EXPECT_FLOAT_EQ(rotater->speed, 0.0f);
  EXPECT_EQ(sliderChanges, 1);  // the slider's handlers ran as for a user's move

  toggle->Disable3d();  // bound to a control, but it is not the toggle
  EXPECT_TRUE(toggle->enable3d->ownActive());

  toggle->Enable3d();
  EXPECT_FALSE(toggle->enable3d->ownActive());
  EXPECT_TRUE(toggle->disable3d->ownActive());
  EXPECT_FLOAT_EQ(script->audioPlayer->spread(), 1.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(rotater->speed, 0.5f);
  EXPECT_EQ(sliderChanges, 2);

  // The tab strip's return to 3D keeps the toggle's steps but its own, slower orbit.
  toggle->Enable3d();
  toggle->turnOn(0.1f);
  EXPECT_TRUE(toggle->is3dOn());
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(rotater->speed, 0.1f);
}

}  // namespace
}  // namespace orbitone
