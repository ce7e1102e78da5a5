// Rays cast over a gathered patch hit what a full ray cast hits: the nearest solid collider,
// past triggers and the ignored object, also when the ray leaves the patch.
#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"

namespace {

using engine::Vec3;
using physics_testing::PhysicsTest;

// One ray to cast, under the name its test instance gets. Names must be unique and hold only
// letters, digits or underscores, or gtest rejects them.
struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float length;
  bool ignoreSelf;
};

class RayAreaTest : public PhysicsTest, public testing::WithParamInterface<RayCase> {};

TEST_P(RayAreaTest, HitsWhatRaycastHits) {
  // Along z the front faces stand at 4.5 for Trigger, 7.5 for Side, 9.5 for Near and 19.5 for Far.
  // Near spans x from -0.5 to 1.5 and Side from 0.7 to 1.7, so a ray straight ahead from x = 0
  // meets Near, one from 0.9 meets Side, and one from -0.9 passes both.
  engine::GameObject* self = Box("Self", {0, 0, 0}, {2, 1, 4}, false, true);
  Box("Trigger", {0, 0, 5}, {4, 2, 1}, true, false);
  Box("Near", {0.5f, 0, 10}, {2, 2, 1}, false, false);
  Box("Side", {1.2f, 0, 8}, {1, 2, 1}, false, true);
  Box("Far", {0, 0, 20}, {8, 2, 1}, false, false);
  Steps(1);
  const RayCase& ray = GetParam();
  const engine::GameObject* ignore = ray.ignoreSelf ? self : nullptr;
  // The patch of the car's own three sensor rays, straight ahead from the origin.
  const Vec3 origins[] = {{0, 0, 0}, {-0.9f, 0, 0}, {0.9f, 0, 0}};
  engine::Physics::RayArea area;
  // The ignored object is fixed here, while gathering. area.Raycast takes none, so the full cast
  // below must get the same one to be comparable.
  area.Gather(origins, 3, {0, 0, 1}, 14, ignore);
  engine::RaycastHit expected;
  engine::RaycastHit got;
  const bool hitExpected = engine::Physics::Raycast(ray.origin, ray.direction, ray.length, expected, ignore);
  // A wrong answer must stop the test here: the checks below read got, and the failure message
  // goes through got.collider.
  ASSERT_EQ(area.Raycast(ray.origin, ray.direction, ray.length, got), hitExpected);
  if (!hitExpected) return;
  EXPECT_EQ(got.collider, expected.collider) << got.collider->gameObject().name();
  // Compared exactly, not within a tolerance: both ways of casting must arrive at the same floats.
  EXPECT_EQ(got.distance, expected.distance);
  EXPECT_EQ(got.point, expected.point);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, RayAreaTest,
    testing::Values(RayCase{"MiddlePastTheTriggerToNear", {0, 0, 0}, {0, 0, 1}, 14, true},
                    RayCase{"LeftSideMissesNearReachesNothing", {-0.9f, 0, 0}, {0, 0, 1}, 14, true},
                    RayCase{"RightSideSeesTheMovingBox", {0.9f, 0, 0}, {0, 0, 1}, 14, true},
                    RayCase{"TooShortForAnything", {0, 0, 0}, {0, 0, 1}, 3, true},
                    RayCase{"WithoutIgnoreItSeesNothingFromInsideItself", {0, 0, 0}, {0, 0, 1}, 14, false},
                    RayCase{"FromBehindItHitsSelf", {0, 0, -6}, {0, 0, 1}, 14, false},
                    RayCase{"LeavesThePatchAndReachesFar", {0, 0, 0}, {0, 0, 1}, 30, true},
                    RayCase{"SlantedOutOfThePatch", {0, 0, 0}, {1, 0, 1}, 14, true},
                    RayCase{"TiltedDirectionOnTheGround", {0, 0, 0}, {0, 0.5f, 1}, 14, true}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ARayAreaWithNothingGatheredFallsBackToRaycast) {
  Box("Wall", {0, 0, 10}, {4, 2, 1}, false, false);
  Steps(1);
  engine::Physics::RayArea area;
  engine::RaycastHit hit;
  ASSERT_TRUE(area.Raycast({0, 0, 0}, {0, 0, 1}, 14, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  // A degenerate direction gathers nothing and hits nothing.
  const Vec3 origin{0, 0, 0};
  // The same area is used again after a cast without a patch. Wall still stands ahead, but this
  // ray points straight up.
  area.Gather(&origin, 1, {0, 1, 0}, 14, nullptr);
  EXPECT_FALSE(area.Raycast({0, 0, 0}, {0, 1, 0}, 14, hit));
}

}  // namespace
