// World poses are kept between reads. Every way of changing a transform or one of its
// ancestors must reach the descendants' next read, bit for bit what a hierarchy that was never
// read gives, and must change their pose version.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "platform/object.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

// Street (root) > Block > Zone > Mark, and a second root, Lot.
struct Hierarchy {
  Transform* street = nullptr;
  Transform* block = nullptr;
  Transform* zone = nullptr;
  Transform* mark = nullptr;
  Transform* lot = nullptr;
};

Hierarchy Build() {
  auto make = [](const char* name, Transform* parent, Vec3 at, float yaw, Vec3 scale) {
    Transform& t = engine::CreateGameObject(name)->transform();
    if (parent) t.SetParent(parent, false);
    t.set_localPosition(at);
    t.set_localEulerAngles({0, yaw, 0});
    t.set_localScale(scale);
    return &t;
  };
  Hierarchy h;
  h.street = make("Street", nullptr, {10, 0, -4}, 30, {1, 1, 1});
  h.block = make("Block", h.street, {3, 1, 2}, -75, {2, 1, 2});
  h.zone = make("Zone", h.block, {1, 0, 1.5f}, 12, {0.5f, 2, 0.5f});
  h.mark = make("Mark", h.zone, {0.25f, 0, -1}, 90, {1, 1, 1});
  h.lot = make("Lot", nullptr, {-20, 0, 7}, 200, {1, 3, 1});
  return h;
}

struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
WorldPose Read(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }
bool Same(const WorldPose& a, const WorldPose& b) {
  return std::memcmp(&a.position, &b.position, sizeof(Vec3)) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof(Quat)) == 0 &&
         std::memcmp(&a.scale, &b.scale, sizeof(Vec3)) == 0;
}

struct ChangeCase {
  std::string name;
  std::function<void(Hierarchy&)> change;
  bool moves = true;  // the mark ends up elsewhere
};
inline void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase kChanges[] = {
    {"RootLocalPosition", [](Hierarchy& h) { h.street->set_localPosition({-3, 2, 8}); }},
    {"RootRotation", [](Hierarchy& h) { h.street->set_rotation(engine::math::FromEuler({0, -140, 0})); }},
    {"RootScale", [](Hierarchy& h) { h.street->set_localScale({3, 1, 0.5f}); }},
    {"RootRotateLocalY", [](Hierarchy& h) { h.street->RotateLocalY(17); }},
    {"MiddlePosition", [](Hierarchy& h) { h.block->set_position({0, 0, 0}); }},
    {"MiddleEuler", [](Hierarchy& h) { h.block->set_eulerAngles({0, 45, 0}); }},
    {"MiddleRotate", [](Hierarchy& h) { h.block->Rotate({0, -33, 0}); }},
    {"MiddleLookAt", [](Hierarchy& h) { h.block->LookAt({50, 0, 50}); }},
    {"ParentLocalRotation", [](Hierarchy& h) { h.zone->set_localRotation(engine::math::FromEuler({0, 5, 0})); }},
    {"ParentLocalEuler", [](Hierarchy& h) { h.zone->set_localEulerAngles({0, -60, 0}); }},
    {"ReparentKeepingPose", [](Hierarchy& h) { h.zone->SetParent(h.lot, true); }, false},
    {"ReparentKeepingLocal", [](Hierarchy& h) { h.zone->SetParent(h.lot, false); }},
    {"ToRoot", [](Hierarchy& h) { h.zone->SetParent(nullptr, false); }},
    {"OwnLocalPosition", [](Hierarchy& h) { h.mark->set_localPosition({4, 0, 4}); }},
};

class TransformCacheTest : public testing_support::EngineTest, public testing::WithParamInterface<ChangeCase> {
 protected:
  void SetUp() override { StartRuntime(); }
};

TEST_P(TransformCacheTest, ADescendantReadBeforeTheChangeReadsWhatAFreshOneDoes) {
  Hierarchy read = Build();
  const WorldPose before = Read(*read.mark);
  const uint64_t version = read.mark->poseVersion();
  GetParam().change(read);
  Hierarchy fresh = Build();
  GetParam().change(fresh);
  const WorldPose after = Read(*read.mark);
  EXPECT_TRUE(Same(after, Read(*fresh.mark)));
  if (GetParam().moves) {
    EXPECT_FALSE(Same(after, before)) << "the change should move the mark";
  }
  EXPECT_NE(read.mark->poseVersion(), version);
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformCacheTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

class TransformCacheMoveTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { StartRuntime(); }
};

// After a re-parent the old parent no longer moves the object and the new one does, also
// when the object was read (and so kept) in between.
TEST_F(TransformCacheMoveTest, ReparentedObjectFollowsOnlyItsNewParent) {
  Hierarchy h = Build();
  h.zone->SetParent(h.lot, true);
  const Vec3 placed = h.mark->position();
  h.block->set_localPosition({100, 0, 100});
  const Vec3 kept = h.mark->position();
  EXPECT_EQ(std::memcmp(&placed, &kept, sizeof(Vec3)), 0);
  const Vec3 lotAt = h.lot->position();
  h.lot->set_position(lotAt + Vec3{0, 0, 5});
  const Vec3 moved = h.mark->position();
  EXPECT_NEAR(moved.z - placed.z, 5, 1e-4);
  EXPECT_NEAR(moved.x, placed.x, 1e-4);
}

// Reads in between leave the version alone; a change far up the chain, made while the middle
// was already stale, still reaches a grandchild read before it.
TEST_F(TransformCacheMoveTest, VersionMovesOnlyWithChanges) {
  Hierarchy h = Build();
  const uint64_t version = h.mark->poseVersion();
  (void)Read(*h.mark);
  (void)Read(*h.zone);
  EXPECT_EQ(h.mark->poseVersion(), version);
  h.zone->set_localPosition({2, 0, 2});  // zone and mark go stale
  const uint64_t afterZone = h.mark->poseVersion();
  EXPECT_NE(afterZone, version);
  h.block->set_localPosition({9, 0, 9});
  h.street->set_localPosition({0, 0, 0});
  EXPECT_NE(h.mark->poseVersion(), afterZone);
}

}  // namespace
