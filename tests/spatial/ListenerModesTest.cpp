// Manual and automatic placement, the look-and-walk camera, the microphone loop-back and the
// second-source monitor.
#include <gtest/gtest.h>

#include <deque>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Microphone.h"
#include "platform/core/CharacterMover.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/DragHandle.h"
#include "platform/ui/Label.h"
#include "spatial/ControlledSource.h"
#include "spatial/DemoPlayerController.h"
#include "spatial/ManualHandler.h"
#include "spatial/MicInput.h"
#include "spatial/Sorround.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

// Drives each component through a real runtime: a fixture builds the scene objects and wires their
// public fields, a test presses a control or sets an input, frames are stepped, and the resulting
// positions, angles, labels or log lines are compared. Placement tests switch a source between an
// orbit that moves it each frame and a handle that moves it only when dragged. Camera tests feed
// axes and touches and read back the accumulated angles. Microphone tests queue samples behind a
// fake device. The log is shared by the whole process, so tests that read it first note its size
// and look only at later lines.
class ManualHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* centre = runtime.createObject("Centre");
    source = runtime.createObject("Source");
    source->setPosition({0.0f, 0.0f, 30.0f});
    orbit = source->add<Sorround>();
    orbit->Turret = centre;

    SceneObject* panel = runtime.createObject("Panel");
    SceneObject* handleObject = runtime.createObject("Handle", panel);
    drag = handleObject->add<DragHandle>();
    // The drags used here stay inside the parent: moved by (40, 20), the handle reaches 50 across
    // and 30 up, under the limits of 100 and 50.
    drag->rect = {{-10.0f, -10.0f}, {10.0f, 10.0f}};
    drag->parentRect = {{-100.0f, -50.0f}, {100.0f, 50.0f}};

    SceneObject* rig = runtime.createObject("Rig");
    // The rig is off the origin so that a listener placed in local space and one placed in world
    // space give different numbers.
    rig->setPosition({5.0f, 0.0f, 0.0f});
    handler = runtime.createObject("Modes")->add<ManualHandler>();
    handler->SoundControlled = source;
    handler->defaultListner = runtime.createObject("Listener", rig);
    handler->drag = drag;
    handler->speedChange = orbit;
    handler->listner = runtime.createObject("Reference");
    handler->listner->setPosition({1.0f, 2.0f, 3.0f});
    handler->controlledlistener = runtime.createObject("SecondListener");
    handler->originalListeneranchor = runtime.createObject("Anchor");
    handler->originalListeneranchor->setPosition({0.0f, 1.5f, -4.0f});
    // Ten frames at half a degree each turn the source about 5 degrees, which gives the switch to
    // manual a rotation to clear.
    runtime.stepFrames(10);
  }
  // Grabs the handle off its centre at (3, 3). The source must still land on the movement itself,
  // (25, -12) and not (28, -9), so the grab offset has to cancel out.
  void dragBy(glm::vec2 movement) {
    drag->press({3.0f, 3.0f});
    drag->dragTo(glm::vec2(3.0f, 3.0f) + movement);
    drag->release();
  }

  Runtime runtime;
  SceneObject* source = nullptr;
  Sorround* orbit = nullptr;
  DragHandle* drag = nullptr;
  ManualHandler* handler = nullptr;
};

TEST_F(ManualHandlerTest, ManualStopsTheOrbitAndHandsTheSourceToTheHandle) {
  ASSERT_NE(source->rotation(), glm::quat(1, 0, 0, 0));  // the orbit has turned it
  handler->Tomanual();
  EXPECT_FALSE(orbit->enabled());
  EXPECT_EQ(source->rotation(), glm::quat(1, 0, 0, 0));
  // This place is local to the rig, whereas the return to automatic is checked in world space
  // against the anchor.
  EXPECT_EQ(handler->defaultListner->localPosition(), glm::vec3(-507.0f, 330.0f, 861.0f));
  EXPECT_EQ(drag->controlledSource(), source);
  EXPECT_EQ(handler->controlledlistener->position(), glm::vec3(1.0f, 2.0f, 3.0f));

  const glm::vec3 before = source->position();
  // Five more frames of orbit would have turned the source by 2.5 degrees, so an exact match shows
  // that it stopped.
  runtime.stepFrames(5);
  EXPECT_EQ(source->position(), before);  // no longer circling
  dragBy({25.0f, -12.0f});
  EXPECT_EQ(source->position(), glm::vec3(25.0f, -12.0f, 0.0f));
}

TEST_F(ManualHandlerTest, AutoPutsTheListenerAtItsAnchorAndResumesFromWhereTheSourceWas) {
  handler->Tomanual();
  dragBy({40.0f, 20.0f});
  handler->ToAuto();
  handler->ToAuto();  // no guard: the same steps again, the same result
  EXPECT_TRUE(orbit->enabled());
  EXPECT_EQ(handler->defaultListner->position(), glm::vec3(0.0f, 1.5f, -4.0f));
  EXPECT_EQ(drag->controlledSource(), nullptr);

  runtime.step();
  // The orbit picks the source up at the dragged place: same direction, pushed out to 30.
  const glm::vec3 direction = glm::normalize(source->position());
  EXPECT_NEAR(glm::length(source->position()), 30.0f, 1e-3f);
  // The dragged height of 20 is not kept: the direction is compared with the flat (40, 0, 0). Had
  // the height stayed, the dot product would be about 0.894 and fail. The tolerance leaves room
  // for the half degree turned in this frame.
  EXPECT_NEAR(glm::dot(direction, glm::normalize(glm::vec3(40.0f, 0.0f, 0.0f))), 1.0f, 0.01f);

  const glm::vec3 orbiting = source->position();
  // The handle still accepts the drag; only its link to the source has been cleared.
  dragBy({-30.0f, 0.0f});  // an empty slot moves no source
  EXPECT_EQ(source->position(), orbiting);
}

class DemoPlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* body = runtime.createObject("Player");
    mover = body->add<CharacterMover>();
    SceneObject* eye = runtime.createObject("Eye", body);
    eye->setLocalEulerDegrees({-10.0f, 30.0f, 0.0f});  // slightly up, turned right
    camera = eye->add<Camera>();
    controller = body->add<DemoPlayerController>();
    controller->mainCamera = camera;
    // The controller copies the camera's angles during this first frame, so tests that assign
    // rotationX or rotationY do so afterwards.
    runtime.step();
  }

  Runtime runtime;
  // Built from the runtime, so it has to be declared after it; members are constructed in
  // declaration order.
  Input input{runtime};
  CharacterMover* mover = nullptr;
  Camera* camera = nullptr;
  DemoPlayerController* controller = nullptr;
};

TEST_F(DemoPlayerControllerTest, TakesItsAnglesFromTheCameraAndItsMoverFromItsObject) {
  EXPECT_EQ(controller->characterController, mover);
  // The pitch is expected as a signed angle, -10 and not 350; otherwise the limits of plus and
  // minus 80 would not apply to it correctly.
  EXPECT_NEAR(controller->rotationX, -10.0f, 1e-3f);
  EXPECT_NEAR(controller->rotationY, 30.0f, 1e-3f);
}

TEST_F(DemoPlayerControllerTest, PitchStopsAtEightyEitherWayAndYawNeverStops) {
  input.setAxis(InputAxis::MouseY, 10.0f);  // pointer up looks up: pitch falls by 20 a frame
  // From -10 the pitch goes -30, -50, -70 and is then held at -80 on the fourth frame; the other
  // frames push against the limit. Coming back, 160 degrees take 8 of the 20 frames.
  runtime.stepFrames(10);
  EXPECT_FLOAT_EQ(controller->rotationX, -80.0f);
  input.setAxis(InputAxis::MouseY, -10.0f);
  runtime.stepFrames(20);
  EXPECT_FLOAT_EQ(controller->rotationX, 80.0f);

  input.setAxis(InputAxis::MouseY, 0.0f);
  input.setAxis(InputAxis::MouseX, 30.0f);
  runtime.stepFrames(12);  // 12 x 60 degrees: two full turns
  EXPECT_NEAR(controller->rotationY, 30.0f + 720.0f, 1e-3f);
}

TEST_F(DemoPlayerControllerTest, APointerMoveInTheFrameATouchBeginsDoesNotTurnTheCamera) {
  input.setAxis(InputAxis::MouseX, 5.0f);
  input.beginTouch(0, {100.0f, 100.0f});
  runtime.step();
  EXPECT_NEAR(controller->rotationY, 30.0f, 1e-3f);
  runtime.step();  // the touch has moved on from its first frame
  // The axis still holds 5, worth 10 degrees a frame, so exactly one frame's turn is added and the
  // skipped one is not made up later.
  EXPECT_NEAR(controller->rotationY, 40.0f, 1e-3f);
}

TEST_F(DemoPlayerControllerTest, WalksAlongTheViewOnTheGroundAtItsSpeed) {
  input.setAxis(InputAxis::MouseY, 0.0f);
  controller->rotationX = 0.0f;
  controller->rotationY = 90.0f;  // facing +X
  input.setAxis(InputAxis::Vertical, 1.0f);
  runtime.stepFrames(60, 1.0 / 60);
  const glm::vec3 at = mover->object().position();
  // One second of walking covers 5 units. A single frame covers about 0.083, so the tolerance
  // forgives one frame more or less.
  EXPECT_NEAR(at.x, 5.0f, 0.1f);
  EXPECT_NEAR(at.z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  // The whole yaw sits in the camera's local rotation, so the walking direction comes from the
  // view and not from a turned body.
  EXPECT_EQ(camera->object().localRotation(),
            glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// A microphone that hands out what the test pushes, or refuses to open.
struct FakeMicrophoneState {
  std::deque<float> pending;
  // Any text here is returned by open as the reason for failure; it must be set before the object
  // is activated.
  std::string openError;
};

class FakeMicrophone : public CaptureDevice {
 public:
  explicit FakeMicrophone(FakeMicrophoneState& state) : state_(state) {}
  std::string open(int) override { return state_.openError; }
  // Hands over at most maxFrames samples, oldest first, and removes them from the queue. An empty
  // queue returns 0, which stands for a microphone that is open but has delivered nothing yet.
  int read(float* out, int maxFrames) override {
    int n = 0;
    for (; n < maxFrames && !state_.pending.empty(); ++n) {
      out[n] = state_.pending.front();
      state_.pending.pop_front();
    }
    return n;
  }
  void close() override {}

 private:
  // Borrowed from the fixture, so a test can push samples after the device has been created.
  FakeMicrophoneState& state_;
};

class MicInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* object = runtime.createObject("Mic");
    // Inactive from the start, so the fake device factory and the label are in place before the
    // component first runs, and each test picks the moment of activation.
    object->setActive(false);
    source = object->add<AudioSource>();
    micInput = object->add<MicInput>();
    micInput->microphone().setDeviceFactory(
        [this] { return std::make_unique<FakeMicrophone>(mic); });
    micInput->text = runtime.createObject("Text")->add<Label>("Tap to hear");
  }
  // Declared before the runtime so that it is destroyed after it: devices made by the factory keep
  // a reference to this state.
  FakeMicrophoneState mic;
  Runtime runtime;
  std::shared_ptr<AudioEngine> mixer = test::attachMixer(runtime);
  AudioSource* source = nullptr;
  MicInput* micInput = nullptr;
};

TEST_F(MicInputTest, PlaysTheMicrophoneOnceItsFirstSamplesArrive) {
  runtime.stepFrames(3);
  EXPECT_EQ(source->clip(), nullptr);  // nothing until its object is active

  const std::size_t logStart = DevLog::instance().size();
  micInput->object().setActive(true);
  runtime.stepFrames(5);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->lengthSeconds(), 100.0);
  EXPECT_EQ(source->clip()->frequency(), 44100);
  EXPECT_TRUE(source->loop());
  // The clip is attached and looping, yet playback waits because the queue is still empty.
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(micInput->text->text(), "Tap to hear");

  // At 44100 Hz this is 10 ms of sound, far less than the 100-second clip, so playback must not
  // wait for the clip to fill.
  mic.pending.assign(441, 0.25f);
  runtime.stepFrames(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(micInput->text->text(), "Hearing microphone");
  bool logged = false;
  for (const auto& line : DevLog::instance().linesSince(logStart))
    logged |= line.text == "Microphone activated";
  EXPECT_TRUE(logged);
}

TEST_F(MicInputTest, WithoutAMicrophoneTheLabelStaysAndFramesGoOn) {
  mic.openError = "no capture device";
  micInput->object().setActive(true);
  runtime.stepFrames(30);
  // The set-up steps no frames, so the count is exactly 30; a wait for samples inside a frame
  // would hang here instead.
  EXPECT_EQ(runtime.clock().frameCount(), 30u);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(micInput->text->text(), "Tap to hear");
}

TEST(ControlledSourceTest, LogsEachFrameWhileTheSecondSourcePlays) {
  Runtime runtime;
  auto mixer = test::attachMixer(runtime);
  auto* second = runtime.createObject("Second")->add<AudioSource>();
  // One channel of 48000 samples at 48000 Hz, one second of sound; it has to outlast the three
  // frames counted below.
  second->setClip(std::make_shared<AudioClip>("a", 1, 48000, std::vector<float>(48000, 0.1f)));
  auto* monitor = runtime.createObject("Monitor")->add<ControlledSource>();
  monitor->controlledSource = second;
  auto countLines = [](std::size_t since) {
    int n = 0;
    for (const auto& line : DevLog::instance().linesSince(since))
      n += line.text == "second source active";
    return n;
  };
  std::size_t since = DevLog::instance().size();
  runtime.stepFrames(3);
  EXPECT_EQ(countLines(since), 0);
  second->play();
  // The mark is taken again after play, so the count covers just the next three frames: one line
  // for each, the first included.
  since = DevLog::instance().size();
  runtime.stepFrames(3);
  EXPECT_EQ(countLines(since), 3);
}

}  // namespace
}  // namespace orbitone
