/*
 * Draws meshes through the whole renderer and judges them by pixels and frame statistics. The
 * tests cover depth against strokes, emission with its glow, cloned objects, and the grouping of
 * drawables that share a mesh into one draw call. Scenes are built in the fixture's runtime, drawn
 * by render(), and probed at world positions turned into pixels by pixelOf().
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/MeshDrawable.h"

namespace orbitone::test {
namespace {

class Meshes : public RenderTest {
 protected:
  // The diameter is applied as a uniform scale, which counts on the sphere mesh being one unit
  // across.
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
  // The camera sits at z = -10 and looks towards +Z, so a larger z is farther away. This sphere
  // reaches from z = -1 to z = 1, between the two lines.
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
  // On black, green found outside the sphere can come only from the glow.
  camera->setClearColor({0, 0, 0, 1});
  auto glow = colored({0.1f, 0.1f, 0.1f, 1});
  glow->enableKeyword(Material::kEmissionKeyword);
  glow->setColor(Material::kEmissionColor, {0, 3, 0, 1});
  MeshDrawable* original = addSphere({-2, 0, 0}, 1.0f, glow);
  SceneObject* copy = runtime.clone(original->object(), nullptr);
  copy->setPosition({2, 0, 0});
  auto* copied = copy->component<MeshDrawable>();
  ASSERT_NE(copied, nullptr);
  // The clone refers to the same mesh and material as its source, so recolouring that material
  // would change both spheres.
  EXPECT_EQ(copied->mesh(), original->mesh());
  EXPECT_EQ(copied->material(), original->material());

  Picture picture = render();
  EXPECT_GT(picture.at(pixelOf({2, 0, 0})).g, 230);
  // The sphere's radius is 0.5, so this point lies 0.3 beyond its edge.
  EXPECT_GT(picture.at(pixelOf({2, 0.8f, 0})).g, 10);  // glow past the sphere's edge
  EXPECT_EQ(renderer->lastStats().meshes, 2);
}

TEST_F(Meshes, RenderersSharingAMeshAreOneCallEachWithItsOwnPlaceAndColour) {
  // One reference used by three entries, because drawables are grouped by the mesh they share.
  const MeshRef disc = Mesh::disc();
  struct Case {
    MeshRef mesh;
    glm::vec3 at;
    glm::vec3 euler;
    glm::vec3 scale;
    glm::vec4 color;
  };
  // Discs turned to face the camera; a cylinder stretched upwards from its base.
  const Case cases[] = {
      {disc, {-3, 0, 0}, {-90, 0, 0}, {1.2f, 1, 1.2f}, {0.7f, 0, 0, 1}},
      {disc, {0, 0, 0}, {-90, 0, 0}, {1.2f, 1, 1.2f}, {0, 0.7f, 0, 1}},
      {disc, {3, 0, 0}, {-90, 0, 0}, {1.2f, 1, 1.2f}, {0, 0, 0.7f, 1}},
      {Mesh::cylinder(), {5.5f, -3, 0}, {0, 0, 0}, {0.6f, 2.5f, 0.6f}, {0.7f, 0.7f, 0, 1}}};
  for (const Case& c : cases) {
    SceneObject* o = runtime.createObject("Shape");
    o->setPosition(c.at);
    // The disc lies flat in its local XZ plane, hence the quarter turn about X to face the camera
    // and the 1.2 on the x and z scales.
    o->setLocalEulerDegrees(c.euler);
    o->setLocalScale(c.scale);
    auto* drawable = o->add<MeshDrawable>();
    drawable->setMesh(c.mesh);
    // Each shape gets a material of its own, so the shared call has to carry a colour per drawable
    // instead of one for the group.
    drawable->setMaterial(colored(c.color));
  }
  Picture picture = render();
  EXPECT_EQ(renderer->lastStats().meshes, 4);
  EXPECT_EQ(renderer->lastStats().drawCalls, 2);  // three discs in one call, the cylinder alone
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Rgba p = picture.at(pixelOf(cases[i].at));
    // 0.7 * 255 is 178.5; a margin of 12 allows for shading but not for a neighbour's colour.
    EXPECT_NEAR(p.r, cases[i].color.r * 255, 12);
    EXPECT_NEAR(p.g, cases[i].color.g * 255, 12);
    EXPECT_NEAR(p.b, cases[i].color.b * 255, 12);
  }
  EXPECT_GT(picture.at(pixelOf({5.5f, -1, 0})).g, 100);  // the column rises to y = -0.5
  // Top and bottom are probed 0.8 above and 0.5 below the column, so a cylinder centred on its
  // origin instead of standing on it would fail.
  expectClear(picture.at(pixelOf({5.5f, 0.3f, 0})));
  expectClear(picture.at(pixelOf({5.5f, -3.5f, 0})));  // and not below its base
}

}  // namespace
}  // namespace orbitone::test
