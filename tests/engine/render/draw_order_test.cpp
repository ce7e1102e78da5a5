// Which meshes a pass draws and in what order: nothing that may show is left out, what cannot
// show is, opaque meshes go nearest first and translucent ones keep the scene's order.
#include "engine/render/draw_order.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::MeshDraw;
using engine::Vec3;

MeshDraw Box(const char* name, Vec3 at, Vec3 size, float alpha = 1, float yawDegrees = 0) {
  MeshDraw draw;
  draw.mesh = name;  // the names only tell the cases apart
  draw.world = glm::scale(glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(yawDegrees), Vec3{0, 1, 0}), size);
  draw.material.color.a = alpha;
  return draw;
}

// The renderer's view: from (0, 2, 0) along +z, 60 degrees, 16:9, 0.1 to 200 m.
glm::mat4 ViewProjection() {
  const Vec3 eye{0, 2, 0};
  return glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 200.0f) *
         glm::lookAtLH(eye, eye + Vec3{0, 0, 1}, Vec3{0, 1, 0});
}

std::vector<std::string> Names(const engine::SceneDrawList& scene, const std::vector<uint32_t>& indices) {
  std::vector<std::string> names;
  for (const uint32_t i : indices) names.push_back(scene.meshes[i].mesh);
  return names;
}

TEST(DrawOrder, TheViewKeepsWhatMayShowNearestFirstAndDropsTheRest) {
  engine::SceneDrawList scene;
  scene.meshes = {
      Box("far", {0, 1, 60}, {2, 2, 2}),
      Box("behind", {0, 1, -20}, {2, 2, 2}),
      Box("near", {0, 1, 6}, {2, 2, 2}),
      Box("wide left", {-300, 1, 30}, {2, 2, 2}),
      Box("past the far clip", {0, 1, 260}, {2, 2, 2}),
      // Its middle is behind the eye, its far half lies ahead under the view.
      Box("ground", {0, -0.05f, -40}, {400, 0.1f, 100}),
      // Its middle is well left of the view, but turned it reaches into it.
      Box("turned beam", {-80, 1, 40}, {2, 2, 60}, 1, 45),
      Box("straddling the edge", {-35, 1, 40}, {30, 2, 2}),
      Box("far glass", {0, 1, 50}, {2, 2, 2}, 0.5f),
      Box("near glass", {0, 1, 8}, {2, 2, 2}, 0.5f),
      Box("glass behind", {0, 1, -8}, {2, 2, 2}, 0.5f),
  };
  engine::DrawOrder order;
  order.ForView(scene, ViewProjection(), {0, 2, 0});
  EXPECT_EQ(Names(scene, order.opaque()),
            (std::vector<std::string>{"near", "ground", "straddling the edge", "far", "turned beam"}));
  EXPECT_EQ(Names(scene, order.translucent()), (std::vector<std::string>{"far glass", "near glass"}));

  // Kept lists are refilled, not grown, from frame to frame.
  order.ForView(scene, ViewProjection(), {0, 2, 0});
  EXPECT_EQ(order.opaque().size(), 5u);
}

TEST(DrawOrder, ShadowCastersAreTheSolidMeshesInTheSunsBox) {
  engine::SceneDrawList scene;
  scene.meshes = {
      Box("house", {5, 3, 5}, {6, 6, 6}),
      Box("pane", {0, 1, 0}, {1, 1, 1}, 0.7f),
      Box("zone", {0, 0.03f, 3}, {3, 0.01f, 7}, 0.35f),
      Box("distant tower", {200, 10, 0}, {8, 20, 8}),
  };
  const glm::mat4 sun = glm::orthoLH_NO(-35.0f, 35.0f, -35.0f, 35.0f, 1.0f, 140.0f) *
                        glm::lookAtLH(Vec3{27, 48, -21}, Vec3{0, 0, 0}, Vec3{0, 1, 0});
  engine::DrawOrder order;
  order.ForShadow(scene, sun);
  EXPECT_EQ(Names(scene, order.casters()), (std::vector<std::string>{"house", "pane"}));
}

TEST(DrawOrder, AWorldBoxCoversTheTurnedAndScaledPrimitive) {
  // A 4 x 2 x 1 box turned 90 degrees about y: 1 wide in x, 4 deep in z.
  const engine::WorldBox box = engine::BoxOf(Box("b", {1, 2, 3}, {4, 2, 1}, 1, 90).world);
  EXPECT_NEAR(box.centre.x, 1, 1e-5);
  EXPECT_NEAR(box.centre.z, 3, 1e-5);
  EXPECT_NEAR(box.halfSize.x, 0.5f, 1e-5);
  EXPECT_NEAR(box.halfSize.y, 1, 1e-5);
  EXPECT_NEAR(box.halfSize.z, 2, 1e-5);
}

}  // namespace
