// What the renderer is handed: shown meshes with their world placement, lights, the view and
// the day or night look; and the unit primitives the meshes name.
#include <gtest/gtest.h>

#include "engine/render/primitive_meshes.h"
#include "engine/render/scene_draw_list.h"
#include "support/engine_fixture.h"

namespace {

using engine::Json;
using engine::Vec3;

// A renderer entry as a scene file holds it, with a red material that the tests can recognise in
// the draw list.
Json Mesh(const char* mesh, bool enabled = true) {
  return {{"type", "MeshRenderer"}, {"enabled", enabled}, {"mesh", mesh}, {"material", {{"color", {1, 0, 0, 1}}}}};
}

class SceneDrawListTest : public testing_support::EngineTest {
 protected:
  // Returns void because a fatal gtest assertion needs it. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void Load(const std::string& name, const Json& objects) {
    WriteScene(name, objects);
    StartRuntime();
    ASSERT_TRUE(runtime().LoadSceneImmediately(name));
  }
  engine::SceneDrawList Build() {
    engine::SceneDrawList list;
    engine::BuildSceneDrawList(runtime(), list);
    return list;
  }
};

TEST_F(SceneDrawListTest, ShownMeshesCarryTheirParentsPlacementAndScale) {
  Load("Street", Json::array({{{"name", "Block"},
                               {"position", {10, 0, 0}},
                               {"scale", {2, 2, 2}},
                               {"components", {Mesh("box")}},
                               {"children",
                                {{{"name", "Roof"}, {"position", {1, 0, 0}}, {"scale", {1, 3, 1}}, {"components", {Mesh("wedge")}}},
                                 {{"name", "Off"}, {"components", {Mesh("box", false)}}},
                                 {{"name", "Hidden"}, {"active", false}, {"components", {Mesh("box")}}}}}}}));
  const auto list = Build();
  // Four meshes are in the scene, but Off has a disabled renderer and Hidden is an inactive
  // object, which leaves Block and Roof.
  ASSERT_EQ(list.meshes.size(), 2u);
  // The parent comes first in the list, its child second.
  const auto& roof = list.meshes[1];
  EXPECT_EQ(roof.mesh, "wedge");
  // glm matrices are stored by column: column 3 is the position, and columns 0 to 2 are the
  // object's axes, whose lengths are the world scale.
  EXPECT_FLOAT_EQ(roof.world[3][0], 12);  // 10 + 2 x 1
  EXPECT_FLOAT_EQ(glm::length(Vec3(roof.world[1])), 6);  // 2 x 3 tall
  EXPECT_FLOAT_EQ(glm::length(Vec3(roof.world[0])), 2);
  EXPECT_EQ(roof.material.color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(SceneDrawListTest, LightsShineAlongTheirObjectsForward) {
  Load("Night", Json::array({{{"name", "Lamp"},
                              {"position", {0, 5, 0}},
                              {"rotation", {0, 90, 0}},
                              {"components", {{{"type", "Light"}, {"lightType", "Spot"}, {"range", 20}}}}},
                             {{"name", "Dark"}, {"components", {{{"type", "Light"}, {"enabled", false}}}}}}));
  const auto list = Build();
  // The disabled light on Dark is left out.
  ASSERT_EQ(list.lights.size(), 1u);
  EXPECT_EQ(list.lights[0].type, engine::LightType::Spot);
  // Forward is +z, and a yaw of 90 degrees turns it to +x.
  EXPECT_NEAR(list.lights[0].direction.x, 1, 1e-5);
  EXPECT_FLOAT_EQ(list.lights[0].range, 20);
  EXPECT_FLOAT_EQ(list.lights[0].position.y, 5);
}

TEST_F(SceneDrawListTest, ViewAndLook) {
  struct Case {
    const char* scene;
    Json objects;
    bool hasView;
    Vec3 view;
    bool night;
  };
  // Has no Camera component, so the view has to find this object by its name.
  const Json camera = {{"name", "MainCamera"}, {"position", {0, 3, -12}}};
  const Json chosen = {{"name", "Other"}, {"position", {1, 2, 3}}, {"components", {{{"type", "Camera"}, {"fieldOfView", 45}}}}};
  const Json lit = {{"name", "Sky"}, {"components", {{{"type", "SceneLighting"}, {"night", false}}}}};
  // City and CityNight hold the same objects, so only the scene's name can make the second one
  // dark. LitNight shows that a SceneLighting component overrides the name.
  const Case cases[] = {
      {"City", Json::array({camera}), true, {0, 3, -12}, false},
      {"CityNight", Json::array({camera}), true, {0, 3, -12}, true},
      {"LitNight", Json::array({camera, lit}), true, {0, 3, -12}, false},  // the scene says day
      {"Chosen", Json::array({camera, chosen}), true, {1, 2, 3}, false},   // a Camera wins over the name
      {"Empty", Json::array(), false, {0, 5, -10}, false},
  };
  for (const Case& c : cases) WriteScene(c.scene, c.objects);
  StartRuntime();
  for (const Case& c : cases) {
    ASSERT_TRUE(runtime().LoadSceneImmediately(c.scene));
    const auto list = Build();
    // Without a camera hasView is false, yet the view still holds a usable default position, which
    // the Empty case checks.
    EXPECT_EQ(list.hasView, c.hasView) << c.scene;
    EXPECT_NEAR(glm::length(list.view.position - c.view), 0, 1e-5) << c.scene;
    EXPECT_EQ(list.night, c.night) << c.scene;
  }
}

TEST(PrimitiveMeshes, EachPrimitiveIsAClosedUnitShapeFacingOutward) {
  for (const char* name : {"box", "plane", "cylinder", "capsule", "cone", "sphere", "wedge"}) {
    engine::MeshData mesh;
    ASSERT_TRUE(engine::BuildPrimitiveMesh(name, mesh)) << name;
    ASSERT_FALSE(mesh.indices.empty()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    // Both bounds start far beyond the unit size, on the wrong sides, so the first vertex replaces
    // them.
    Vec3 low(1e9f);
    Vec3 high(-1e9f);
    for (const auto& v : mesh.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4) << name;
    }
    // Full unit size on every axis (the plane is flat at y = 0).
    EXPECT_NEAR(low.x, -0.5f, 1e-4) << name;
    EXPECT_NEAR(high.x, 0.5f, 1e-4) << name;
    EXPECT_NEAR(low.z, -0.5f, 1e-4) << name;
    EXPECT_NEAR(high.z, 0.5f, 1e-4) << name;
    EXPECT_NEAR(high.y, std::string(name) == "plane" ? 0.0f : 0.5f, 1e-4) << name;
    // Every triangle winds so that its face normal points away from the shape's centre,
    // which is what back-face culling relies on.
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const Vec3 a = mesh.vertices[mesh.indices[i]].position;
      const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
      const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
      // The cross product of two edges points to the side from which a, b, c run
      // counter-clockwise, and its length is twice the triangle's area.
      const Vec3 face = glm::cross(b - a, c - a);
      // Where vertices coincide the area is almost zero and the direction means nothing.
      if (glm::length(face) < 1e-7f) continue;  // a sliver at a pole
      const Vec3 centre = (a + b + c) / 3.0f;
      // The shapes are centred on the origin, so the vector to a triangle's centre points outward.
      // For the plane that vector lies within the surface and says nothing, so up is used.
      const Vec3 outward = std::string(name) == "plane" ? Vec3{0, 1, 0} : centre;
      // A face whose plane passes through the origin gives 0; the small negative bound lets it
      // pass despite rounding.
      EXPECT_GT(glm::dot(face, outward), -1e-6f) << name << " triangle " << i / 3;
    }
  }
  engine::MeshData none;
  // An unknown name is reported by the return value and leaves the mesh without vertices.
  EXPECT_FALSE(engine::BuildPrimitiveMesh("teapot", none));
  EXPECT_TRUE(none.vertices.empty());
}

}  // namespace
