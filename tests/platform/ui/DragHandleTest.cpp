#include "platform/ui/DragHandle.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

// A 20 x 10 handle (pivot 5 from its left edge) in a 200 x 100 panel centred on its origin:
// x may run from -95 to 85 and y from -45 to 45.
class DragHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* panel = runtime.createObject("Panel");
    panel->setPosition({300.0f, 200.0f, 0.0f});
    handle = runtime.createObject("Handle", panel)->add<DragHandle>();
    handle->object().setLocalPosition({10.0f, 5.0f, 2.0f});
    handle->rect = {{-5.0f, -5.0f}, {15.0f, 5.0f}};
    handle->parentRect = {{-100.0f, -50.0f}, {100.0f, 50.0f}};
    source = runtime.createObject("Source");
    source->setPosition({7.0f, 7.0f, 7.0f});
  }

  Runtime runtime;
  DragHandle* handle = nullptr;
  SceneObject* source = nullptr;
};

TEST_F(DragHandleTest, FollowsThePointerFromWhereItWasPressedAndStopsAtThePanelEdges) {
  struct Case {
    glm::vec2 pointerMovement;
    glm::vec2 position;
  };
  const Case cases[] = {
      {{30.0f, -10.0f}, {40.0f, -5.0f}},       // inside: plain movement
      {{500.0f, 0.0f}, {85.0f, 5.0f}},         // right edge: max x minus the handle's max x
      {{-500.0f, 0.0f}, {-95.0f, 5.0f}},       // left edge: min x minus the handle's min x
      {{0.0f, 500.0f}, {10.0f, 45.0f}},        // top
      {{-500.0f, -500.0f}, {-95.0f, -45.0f}},  // a corner holds both
  };
  handle->setControlledSource(source);
  for (const Case& c : cases) {
    handle->object().setLocalPosition({10.0f, 5.0f, 2.0f});
    handle->press({-20.0f, 30.0f});
    handle->dragTo(glm::vec2(-20.0f, 30.0f) + c.pointerMovement * 0.5f);
    handle->dragTo(glm::vec2(-20.0f, 30.0f) + c.pointerMovement);  // from the press, not the last
    handle->release();
    EXPECT_EQ(handle->object().localPosition(), glm::vec3(c.position, 2.0f));
    // The source goes to the world point of the handle's clamped local coordinates.
    EXPECT_EQ(source->position(), glm::vec3(c.position, 0.0f));
  }
}

TEST_F(DragHandleTest, AnEmptySlotOrAnUnpressedHandleMovesNoSource) {
  handle->press({0.0f, 0.0f});
  handle->dragTo({20.0f, 0.0f});
  EXPECT_EQ(handle->object().localPosition(), glm::vec3(30.0f, 5.0f, 2.0f));
  EXPECT_EQ(source->position(), glm::vec3(7.0f));

  handle->setControlledSource(source);
  handle->release();
  handle->dragTo({60.0f, 0.0f});
  EXPECT_EQ(handle->object().localPosition(), glm::vec3(30.0f, 5.0f, 2.0f));
  EXPECT_EQ(source->position(), glm::vec3(7.0f));
}

TEST_F(DragHandleTest, AHandleWiderThanItsPanelStaysCentredOverIt) {
  handle->rect = {{-150.0f, -5.0f}, {150.0f, 5.0f}};
  handle->press({0.0f, 0.0f});
  handle->dragTo({40.0f, 0.0f});
  EXPECT_EQ(handle->object().localPosition().x, 0.0f);
  EXPECT_EQ(handle->object().localPosition().y, 5.0f);
}

}  // namespace
}  // namespace orbitone
