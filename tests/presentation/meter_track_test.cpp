/*
 * Steps a MeterTrack through several fill amounts and checks that the track's own image is enabled
 * only while the fill is above zero, and disabled once there is no fill.
 */
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "presentation/meter_track.h"
#include "support/engine_fixture.h"

namespace {

class MeterTrackTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { StartRuntime(); }
};

TEST_F(MeterTrackTest, TheTrackShowsOnlyWhileTheMeterHoldsSomething) {
  engine::GameObject* meter = engine::CreateGameObject("ParkingMeter");
  auto* track = meter->AddComponent<engine::Image>();
  auto* fill = engine::CreateGameObject("Fill", &meter->transform())->AddComponent<engine::Image>();
  fill->set_fillAmount(0);
  auto* behaviour = meter->AddComponent<MeterTrack>();
  behaviour->Fill = fill;
  struct Case {
    float fill;
    bool shown;
  };
  // One meter runs through them in order: the last 0 follows a full bar, so hiding again is
  // covered too.
  for (const Case& c : {Case{0, false}, Case{0.005f, true}, Case{1, true}, Case{0, false}}) {
    fill->set_fillAmount(c.fill);
    Frames(1);
    EXPECT_EQ(track->enabled(), c.shown) << c.fill;
  }
  behaviour->Fill = {};
  Frames(1);
  EXPECT_FALSE(track->enabled()) << "no fill to follow: no bar";
}

}  // namespace
