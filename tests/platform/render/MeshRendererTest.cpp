#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/MeshDrawable.h"

namespace orbitone::test {
namespace {

class Meshes : public RenderTest {
 protected:
  MeshDrawable* addSphere(glm::vec3 at, float diameter, MaterialRef material) {
    SceneObject* ball = runtime.createObject("Sphere");
    ball->setPosition(at);
    ball->setLocalScale(glm::vec3(diameter));
    auto* renderer = ball->add<MeshDrawable>();
    renderer->setMesh(Mesh::sphere());
    renderer->setMaterial(std::move(material));
    return renderer;
  }
};

TEST_F(Meshes, SphereHidesTheLineBehindItButNotTheOneInFront) {
  addSphere({0, 0, 0}, 2.0f, colored({0.6f, 0, 0, 1}));
  addStroke({{-3, 0.5f, 2}, {3, 0.5f, 2}}, {0, 0.7f, 0, 1});      // behind the sphere
  addStroke({{-3, -0.5f, -2}, {3, -0.5f, -2}}, {0, 0, 0.7f, 1});  // in front of it
  Picture picture = render();

  Rgba centre = picture.at(pixelOf({0, 0, 0}));
  EXPECT_GT(centre.r, 100);
  EXPECT_LT(centre.g, 10);
  EXPECT_LT(picture.at(pixelOf({0, 0.5f, -0.9f})).g, 10);  // hidden behind the sphere
  EXPECT_GT(picture.at(pixelOf({2.5f, 0.5f, 2})).g, 150);  // visible beside it
  EXPECT_GT(picture.at(pixelOf({0, -0.5f, -2})).b, 150);   // drawn over it
  expectClear(picture.at(pixelOf({0, 2, 0})));
  EXPECT_EQ(renderer->lastStats().meshes, 1);
}

TEST_F(Meshes, EmissiveSphereGlowsAndCopiesKeepMeshAndMaterial) {
  camera->setClearColor({0, 0, 0, 1});
  auto glow = colored({0.1f, 0.1f, 0.1f, 1});
  glow->enableKeyword(Material::kEmissionKeyword);
  glow->setColor(Material::kEmissionColor, {0, 3, 0, 1});
  MeshDrawable* original = addSphere({-2, 0, 0}, 1.0f, glow);
  SceneObject* copy = runtime.clone(original->object(), nullptr);
  copy->setPosition({2, 0, 0});
  auto* copied = copy->component<MeshDrawable>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->mesh(), original->mesh());
  EXPECT_EQ(copied->material(), original->material());

  Picture picture = render();
  EXPECT_GT(picture.at(pixelOf({2, 0, 0})).g, 230);
  EXPECT_GT(picture.at(pixelOf({2, 0.8f, 0})).g, 10);  // glow past the sphere's edge
  EXPECT_EQ(renderer->lastStats().meshes, 2);
}

}  // namespace
}  // namespace orbitone::test
