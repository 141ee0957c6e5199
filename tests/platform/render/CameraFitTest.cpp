// A camera fitted to a sphere keeps the whole sphere in the picture at every shape.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace orbitone {
namespace {

TEST(CameraFit, TheSphereStaysInThePictureAtEveryShapeAndNothingNarrows) {
  Runtime runtime;
  SceneObject* object = runtime.createObject("Camera");
  object->setPosition({0.0f, 0.0f, -25.0f});
  auto* camera = object->add<Camera>();
  camera->setFieldOfView(60.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfViewFor(9.0f / 16.0f), 60.0f);  // nothing fitted
  camera->setFitSphere(glm::vec3(0.0f), 12.0f);
  for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f, 1.0f, 9.0f / 16.0f}) {
    SCOPED_TRACE(aspect);
    const glm::mat4 clip = camera->projectionMatrix(aspect) * camera->viewMatrix();
    // The sphere's silhouette touches these points' directions; the points themselves, on its
    // rim facing the camera, must be inside the picture.
    for (glm::vec3 rim :
         {glm::vec3(12, 0, 0), glm::vec3(-12, 0, 0), glm::vec3(0, 12, 0), glm::vec3(0, -12, 0)}) {
      const glm::vec4 p = clip * glm::vec4(rim, 1.0f);
      EXPECT_LE(std::abs(p.x / p.w), 1.0f);
      EXPECT_LE(std::abs(p.y / p.w), 1.0f);
    }
    EXPECT_GE(camera->fieldOfViewFor(aspect), 60.0f);  // the fit widens, never narrows
  }
  // A small sphere leaves the designed view alone.
  camera->setFitSphere(glm::vec3(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfViewFor(16.0f / 9.0f), 60.0f);
}

}  // namespace
}  // namespace orbitone
