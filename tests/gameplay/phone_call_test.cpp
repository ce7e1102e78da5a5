// The phone call of a second ride: when it rings, what it holds, and its answers.
#include <gtest/gtest.h>

#include "packs/vehicles/traffic_manager.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "ride_scene_fixture.h"

namespace {

class PhoneCallTest : public testing_support::RideSceneTest {
 protected:
  // Level 3: the first ride picked up and dropped off; the drop-off has just completed.
  KRT_GameController& AtFirstDropOff(int selected) {
    KRT_GameController& controller = StartRide(3, selected);
    CompleteZone("Levels/Level3/PickPoint1");
    Seconds(10);  // boarded, the car released
    CompleteZone("Levels/Level3/DropPoint1");
    return controller;
  }
};

// Exposes the door-closing frames of the character's get-out.
struct ExposedRinger : PhoneRinger {
  using PhoneRinger::OnPhaseFrame;
};

TEST_F(PhoneCallTest, TheSecondRideRingsTenSecondsAfterTheFirstDropOffAndHoldsTheCarUntilResume) {
  KRT_GameController& controller = AtFirstDropOff(1);  // four doors: the task after 1 s
  EXPECT_TRUE(Shown("Levels/Level3/Passengers/Second1"));
  Seconds(1.1f);
  EXPECT_TRUE(Shown("Levels/Level3/PickPoint2"));  // armed by the drop-off's task
  Seconds(2.0f);
  EXPECT_FALSE(Shown("Levels/Level3/PickPoint2"));  // hidden until the call is answered
  Seconds(6.7f);
  EXPECT_FALSE(Phone().activeSelf());
  Seconds(0.2f);
  ASSERT_TRUE(Phone().activeSelf());
  EXPECT_TRUE(Car().isKinematic());
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(PhoneRinger::Current()->Temp.get(), &Car());
  Seconds(5);
  EXPECT_TRUE(Car().isKinematic());  // nothing but the answer lets go

  controller.seconndaccept();
  controller.resume();
  EXPECT_FALSE(Car().isKinematic());
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(controller.Game_Elements.Mobilemessage->text, "");
  EXPECT_TRUE(Shown("Levels/Level3/PickPoint2"));
}

// A drop-off mid-level leaves the player at the wheel: the car still answers the drive
// input, and the camera the passenger's exit switched to the character comes back to the car.
TEST_F(PhoneCallTest, AfterTheFirstDropOffThePlayerDrivesOnWithTheCarsCamera) {
  AtFirstDropOff(0);
  Seconds(8);  // the passenger is out, before the call
  auto* manager = vehicles::TrafficManager::instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->vehicleCamera->enabled());
  EXPECT_FALSE(manager->playerCamera->enabled());
  EXPECT_FALSE(Car().isKinematic());
  const engine::Vec3 from = Car().transform().position();
  vehicles::InputController::instance->SetHeldInput(1, 0, 0, false);
  Seconds(1);
  EXPECT_GT(engine::math::Distance(Car().transform().position(), from), 2.0f);
}

TEST_F(PhoneCallTest, SecondAcceptBeforeTheThreeSecondHideIsUndoneByIt) {
  KRT_GameController& controller = AtFirstDropOff(0);
  Seconds(1);
  controller.seconndaccept();
  EXPECT_TRUE(Find("Levels/Level3/PickPoint2")->activeSelf());
  Seconds(2.2f);
  EXPECT_FALSE(Find("Levels/Level3/PickPoint2")->activeSelf());
}

TEST_F(PhoneCallTest, TwoRingsHoldTheSameCarAndOneResumeReleasesIt) {
  KRT_GameController& controller = StartRide(1, 0);
  PhoneRinger* ringer = PhoneRinger::Current();
  ringer->MobileRing();
  ringer->MobileRing();
  EXPECT_TRUE(Phone().activeSelf());
  EXPECT_TRUE(Car().isKinematic());
  EXPECT_EQ(ringer->Temp.get(), &Car());
  controller.resume();
  EXPECT_FALSE(Car().isKinematic());
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(PhoneCallTest, FromTheSecondCallOnTheSecondAcceptControlIsRevealed) {
  KRT_GameController& controller = StartRide(1, 0);
  engine::GameObject* first = controller.Game_Elements.AcceptButton.get();
  engine::GameObject* second = controller.Game_Elements.AcceptButton1.get();
  PhoneRinger::Current()->MobileRing();
  Seconds(5);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  ASSERT_TRUE(first->GetComponent<engine::Button>()->Click());  // resume, close the panel and itself
  EXPECT_FALSE(Phone().activeSelf());
  EXPECT_EQ(controller.Game_Elements.AcceptButton.get(), second);

  PhoneRinger::Current()->MobileRing();
  Seconds(5);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
}

TEST_F(PhoneCallTest, TenDoorClosingFramesRingTenTimesFiveSecondsLater) {
  engine::RegisterComponent<ExposedRinger>("ExposedRinger").Base<PhoneRinger>();
  StartRide(1, 0);
  auto* ringer = Find("Player")->AddComponent<ExposedRinger>();
  const float window[] = {0.1f, 0.2f, 0.21f, 0.24f, 0.27f, 0.3f, 0.33f, 0.36f, 0.4f, 0.44f, 0.48f, 0.5f, 0.51f, 0.8f};
  for (float nt : window) {
    ringer->OnPhaseFrame(vehicles::CarEntryPhase::CloseDoor, nt);
    ringer->OnPhaseFrame(vehicles::CarEntryPhase::GetOut, nt);  // another phase never rings
    Frames(1);
  }
  Seconds(4.5f);
  int rings = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    if (Phone().activeSelf()) {
      ++rings;
      Phone().SetActive(false);
    }
  }
  EXPECT_EQ(rings, 10);
}

}  // namespace
