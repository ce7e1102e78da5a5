// The zone's own meter bar: it follows the HUD meter only in the zone that holds the car, and
// a completed zone keeps it full after the meter empties; the zone's beacon makes way for the car.
#include <gtest/gtest.h>

#include "gameplay/zone_meter_marker.h"
#include "platform/rendering.h"
#include "ride_fixture.h"

namespace {

using ride_testing::RideTest;

class ZoneMeterMarkerTest : public RideTest {
 protected:
  // Adds the marker and its 9 m bar to a zone made by the fixture.
  ZoneMeterMarker* Marked(Parking* zone) {
    engine::GameObject* bar = engine::CreateGameObject("Bar", &zone->transform());
    bar->transform().set_localScale({0.5f, 0.05f, 0.01f});
    bar->AddComponent<engine::MeshRenderer>()->mesh = "box";
    auto* marker = zone->gameObject().AddComponent<ZoneMeterMarker>();
    marker->bar = bar;
    return marker;
  }
  static const engine::Transform& BarOf(const ZoneMeterMarker* marker) { return marker->bar->transform(); }
  static bool BarDrawn(const ZoneMeterMarker* marker) {
    return marker->bar->GetComponent<engine::MeshRenderer>()->enabled();
  }
};

TEST_F(ZoneMeterMarkerTest, TheBarGrowsFromTheEntryWithTheMeterOnlyInTheCarsZone) {
  ZoneMeterMarker* here = Marked(Zone("Pick", {0, 0, 0}, false, false));
  ZoneMeterMarker* there = Marked(Zone("Other", {40, 0, 0}, false, false));
  engine::GameObject* car = Car({0, 0, 0}, 1);
  Steps(1);
  EXPECT_EQ(here->shown(), 0.0f);
  EXPECT_FALSE(BarDrawn(here));

  engine::GameObject* beacon = engine::CreateGameObject("Beacon", &here->transform());
  beacon->AddComponent<engine::MeshRenderer>()->mesh = "cylinder";
  here->beacon = beacon;
  Steps(100);
  EXPECT_FALSE(beacon->GetComponent<engine::MeshRenderer>()->enabled()) << "the beacon would stand through the car";
  const float fill = meter->fillAmount();
  ASSERT_GT(fill, 0.3f);
  ASSERT_LT(fill, 0.7f);
  EXPECT_FLOAT_EQ(here->shown(), fill);
  EXPECT_TRUE(BarDrawn(here));
  EXPECT_NEAR(BarOf(here).localScale().z, 9 * fill, 1e-4f);
  EXPECT_NEAR(BarOf(here).localPosition().z, -4.5f + 4.5f * fill, 1e-4f);  // starts at the near edge
  EXPECT_FLOAT_EQ(BarOf(here).localScale().x, 0.5f);
  EXPECT_EQ(there->shown(), 0.0f);  // the shared meter belongs to the car's zone only
  EXPECT_FALSE(BarDrawn(there));

  car->transform().set_position({0, 0, 30});
  Steps(2);
  EXPECT_EQ(here->shown(), 0.0f);
  EXPECT_FALSE(BarDrawn(here));
  EXPECT_TRUE(beacon->GetComponent<engine::MeshRenderer>()->enabled()) << "drawn again once the car has left";
}

TEST_F(ZoneMeterMarkerTest, ACompletedZoneStaysFullAfterTheMeterEmpties) {
  Parking* zone = Zone("Pick", {0, 0, 0}, false, false);
  ZoneMeterMarker* marker = Marked(zone);
  engine::GameObject* car = Car({0, 0, 0}, 1);
  Steps(205);
  ASSERT_TRUE(zone->once);
  car->GetComponent<engine::Rigidbody>()->set_isKinematic(false);
  car->transform().set_position({0, 0, 30});
  Steps(2);
  ASSERT_EQ(meter->fillAmount(), 0.0f);
  EXPECT_EQ(marker->shown(), 1.0f);
  EXPECT_NEAR(BarOf(marker).localScale().z, 9, 1e-4f);
  EXPECT_TRUE(BarDrawn(marker));
}

}  // namespace
