// The step skips contact events of a kind no behaviour in the scene has a hook for. A listener
// that appears later (added, copied, the last of two left) must hear the next step's events.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "physics_fixture.h"

namespace {

using engine::Vec3;
using physics_testing::PhysicsTest;

// Hears only stays, so the enter and exit counts stay at zero with it alone.
struct StayCounter : engine::Behaviour {
  int stays = 0;
  void OnTriggerStay(engine::Collider&) override { ++stays; }
};

class UnheardEventsTest : public PhysicsTest {
 protected:
  // A car parked inside a zone.
  void Park() {
    zone_ = Box("Zone", {0, 0, 0}, {6, 2, 6}, true, false);
    car_ = Box("Car", {0, 0, 0}, {2, 1, 2}, false, true);
  }
  engine::GameObject* zone_ = nullptr;
  engine::GameObject* car_ = nullptr;
};

TEST_F(UnheardEventsTest, AListenerAddedWhileThePairStaysHearsTheNextStay) {
  Park();
  Steps(5);
  EXPECT_FALSE(runtime().AnyBehaviourHas(engine::kHookTriggerStay));
  auto* counter = zone_->AddComponent<StayCounter>();
  Steps(1);
  EXPECT_EQ(counter->stays, 1);
}

// The copied zone's counter is then the only stay listener left.
TEST_F(UnheardEventsTest, ACopyKeepsHearingAfterTheOriginalIsDestroyed) {
  Park();
  zone_->AddComponent<StayCounter>();
  engine::GameObject* copy = engine::Instantiate(*zone_);
  engine::Destroy(zone_);
  Steps(3);  // destroyed at the end of the first frame; the copy enters, then stays
  EXPECT_GE(copy->GetComponent<StayCounter>()->stays, 1);
}

TEST_F(UnheardEventsTest, CountsFollowComponentsAndObjectsAway) {
  Park();
  auto* counter = car_->AddComponent<StayCounter>();
  engine::GameObject* other = engine::CreateGameObject("Other");
  other->AddComponent<StayCounter>();
  engine::Destroy(counter);
  Steps(1);
  EXPECT_TRUE(runtime().AnyBehaviourHas(engine::kHookTriggerStay));
  engine::Destroy(other);
  Steps(1);
  EXPECT_FALSE(runtime().AnyBehaviourHas(engine::kHookTriggerStay));
  EXPECT_FALSE(runtime().AnyBehaviourHas(engine::kHookTriggerEnter));
}

}  // namespace
