// Parking meters, zone completion and the ride steps they run.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "ride_fixture.h"

namespace {

using ride_testing::RideTest;

// Moves a car into trigger zones and checks the meter, the ride registry and the riders step by
// step. The car's position is set directly and the physics steps turn it into contacts. Once the
// mark is touched, those contacts fill the meter until the zone completes, and a zone with a role
// then runs a ride step that reports its task after a delay. The registry's flags and
// ParkingCounter carry over from zone to zone, so some tests preset them to begin partway through
// a ride.
class ParkingTest : public RideTest {};

TEST_F(ParkingTest, TheMeterFillsOnlyAfterTheMarkAndLeavingEmptiesIt) {
  Parking* zone = Zone("Pick", {0, 0, 0}, true, false);
  engine::GameObject* car = Car({0, 0, 3}, 1);  // inside the zone, clear of the mark
  // At about 1/200 a step, fifty steps would bring the meter to a quarter if the mark were not
  // required.
  Steps(50);
  EXPECT_EQ(meter->fillAmount(), 0.0f);
  EXPECT_FALSE(registry->isFixParking);

  car->transform().set_position({0, 0, 0});  // over the mark
  Steps(2);
  EXPECT_TRUE(registry->isFixParking);
  car->transform().set_position({0, 0, 3});
  Steps(40);  // the mark counts once touched
  // Forty steps at about 1/200 each give roughly 0.2, so the bound sits just under that.
  EXPECT_GT(meter->fillAmount(), 0.19f);
  EXPECT_EQ(registry->ParkingCounter, 0);

  car->transform().set_position({0, 0, 30});
  Steps(2);
  EXPECT_EQ(meter->fillAmount(), 0.0f);
  EXPECT_FALSE(registry->isFixParking);
  EXPECT_FALSE(registry->isParking);

  // The stay's line comes once per fill, not at every step of it.
  const char* stay = "InStay with this parking and other vehicle && is parking false && isfixparking true";
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, stay), 1);
  // Leaving cleared isFixParking, so the car goes back over the mark itself; at z = 3 the meter
  // would stay empty.
  car->transform().set_position({0, 0, 0});
  Steps(30);
  EXPECT_GT(meter->fillAmount(), 0.1f);
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, stay), 2) << "a new fill after leaving";
  (void)zone;
}

TEST_F(ParkingTest, AZoneCompletesOnceAfterTwoHundredAndOneStepsAndTwoCollidersFillTwiceAsFast) {
  struct Case {
    int colliders;
    int stepsToFull;
  };
  // The step that begins the contact adds nothing, so the counts start after it. With one
  // collider, 200 stays leave the meter just short and the 201st completes the zone. With two, 100
  // steps give 200 stays, and the 201st falls in step 101.
  for (const Case& c : {Case{1, 201}, Case{2, 101}}) {
    SCOPED_TRACE(c.colliders);
    GameManager::Instance().Objectives = 10;
    // Car and Pick are looked up by name, so the previous case's pair has to go before this case
    // makes its own. A step runs without them before the meter, flags and counter they left behind
    // are cleared.
    if (engine::GameObject* old = engine::GameObject::Find("Car")) engine::Destroy(old);
    if (engine::GameObject* old = engine::GameObject::Find("Pick")) engine::Destroy(old);
    Steps(1);
    meter->set_fillAmount(0);
    registry->isParking = registry->isFixParking = false;
    registry->ParkingCounter = 0;
    Parking* zone = Zone("Pick", {0, 0, 0}, false, false);  // a role no ride step matches
    engine::GameObject* car = Car({0, 0, 0}, 1);
    if (c.colliders == 2) {
      engine::GameObject* cab = engine::CreateGameObject("Cab", &car->transform());
      cab->set_tag("Vehicle");
      cab->AddComponent<engine::BoxCollider>()->size = {1.8f, 1, 2};
    }
    registry->isFixParking = true;  // the mark was touched
    Steps(1);                       // the contact begins: no stay yet
    EXPECT_EQ(meter->fillAmount(), 0.0f);
    Steps(c.stepsToFull - 1);
    EXPECT_LT(meter->fillAmount(), 1.0f);
    EXPECT_FALSE(zone->once);
    Steps(1);
    EXPECT_TRUE(zone->once);
    EXPECT_TRUE(registry->isParking);
    EXPECT_EQ(registry->ParkingCounter, 1);
    EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic());

    Steps(100);  // staying adds nothing, the meter stays full
    EXPECT_EQ(registry->ParkingCounter, 1);
    EXPECT_EQ(meter->fillAmount(), 1.0f);
    // The pick-ups in this file report their task within 5 s, so a late one would show up by now.
    Seconds(6);
    EXPECT_EQ(TasksDone(), 0);  // no ride step matched
  }
}

TEST_F(ParkingTest, ParkingControllerCompletesATaskForEveryVehicleColliderThatEnters) {
  engine::GameObject* spot = engine::CreateGameObject("Spot");
  Trigger(spot, {3, 3, 1});
  auto* target = spot->AddComponent<ParkingController>();
  target->celebration = engine::CreateGameObject("Celebration");
  target->celebration->SetActive(false);
  engine::GameObject* car = Car({0, 0, 20}, 1);
  // The cab is a second collider tagged Vehicle on the same car, which makes one arrival count as
  // two entries.
  engine::GameObject* cab = engine::CreateGameObject("Cab", &car->transform());
  cab->set_tag("Vehicle");
  cab->AddComponent<engine::BoxCollider>()->size = {1.8f, 1, 2};
  Steps(2);
  car->transform().set_position({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(target->celebration->activeSelf());
  EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic());
  // The celebration and the hold on the car come at once, while the tasks follow after a delay of
  // up to 0.6 s.
  EXPECT_EQ(TasksDone(), 0);
  Seconds(0.6f);
  EXPECT_EQ(TasksDone(), 2);
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, "heretrig"), 2);
}

TEST_F(ParkingTest, TwoDoorRideSendsTheRiderToTheSeatHandleAndLetsItOutAtTheDropOff) {
  Parking* pick = Zone("Pick", {0, 0, 0}, true, false);
  Parking* drop = Zone("Drop", {0, 0, 60}, false, true);
  engine::GameObject* car = Car({0, 0, -20}, 1);
  engine::GameObject* rider = Rider("Rider");
  engine::GameObject* second = Rider("Second");
  // Hidden first, so that the drop-off can be seen to show the second ride's passenger.
  second->SetActive(false);
  registry->passengers = {rider};
  registry->SecondPickPassengers = {second};
  // The drop point is the zone's parent object, the one the drop-off switches off below.
  registry->DropPoints = {&drop->transform().parent()->gameObject()};
  engine::GameObject* nextPick = engine::CreateGameObject("NextPick");
  registry->Pickpoints = {engine::CreateGameObject("FirstPick"), nextPick};
  Steps(2);
  ParkAt(car, pick);
  EXPECT_TRUE(Walking(rider));
  EXPECT_EQ(TargetOf(rider)->name(), "Handle1");
  // The handle's collider is the trigger that a walking rider boards through, so the pick-up has
  // to switch it on.
  EXPECT_TRUE(car->transform().Find("Handle1")->GetComponent<engine::Collider>()->enabled());
  Seconds(5);
  EXPECT_EQ(TasksDone(), 1);

  Passenger::ReadyToDrive();  // as a seated rider would
  ParkAt(car, drop);
  EXPECT_TRUE(rider->GetComponent<PassengerCompanion>()->getoutofcar);
  EXPECT_FALSE(drop->transform().parent()->gameObject().activeSelf());
  EXPECT_TRUE(second->activeSelf());  // shown even with one drop point
  Seconds(3);
  EXPECT_EQ(TasksDone(), 2);
  Seconds(10);
  EXPECT_FALSE(engine::AudioListener::pause());  // one drop point: no call
  EXPECT_TRUE(nextPick->activeSelf());
}

TEST_F(ParkingTest, TheLastTwoDoorDropOffCompletesAfterHalfASecondWithTheRiderSeated) {
  Parking* drop = Zone("Drop", {0, 0, 0}, false, true);
  engine::GameObject* car = Car({0, 0, -20}, 1);
  engine::GameObject* rider = Rider("Rider");
  engine::GameObject* second = Rider("Second");
  registry->passengers = {rider};
  registry->SecondPickPassengers = {second};
  // Three zones count as done, which makes this drop-off the fourth and last of the ride.
  registry->ParkingCounter = 3;
  Steps(2);
  ParkAt(car, drop);
  EXPECT_EQ(registry->ParkingCounter, 4);
  // The two waits bracket the delay: no task at 0.4 s, one task at 0.6 s.
  Seconds(0.4f);
  EXPECT_EQ(TasksDone(), 0);
  Seconds(0.2f);
  EXPECT_EQ(TasksDone(), 1);
  EXPECT_FALSE(second->GetComponent<PassengerCompanion>()->getoutofcar);
}

TEST_F(ParkingTest, FourDoorPickUpsPairEveryRiderWithItsOwnSeatOnBothRides) {
  Parking* pick = Zone("Pick", {0, 0, 0}, true, false);
  Parking* again = Zone("Again", {0, 0, 60}, true, false);
  engine::GameObject* car = Car({0, 0, -20}, 3);
  registry->passengers = {Rider("A"), Rider("B"), Rider("C")};
  registry->SecondPickPassengers = {Rider("D"), Rider("E")};
  Steps(2);
  ParkAt(car, pick);
  // Riders are paired with handles by list order, counting from one: index 0 goes to Handle1 and
  // index 2 to Handle3.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(TargetOf(registry->passengers[i].get())->name(), "Handle" + std::to_string(i + 1));
  }
  EXPECT_EQ(pick->scripts.size(), 3u);

  Passenger::ReadyToDrive();
  // The counter tells the second ride from the first: at 2, a pick-up zone takes its riders from
  // SecondPickPassengers, and the handles are handed out from Handle1 again.
  registry->ParkingCounter = 2;  // the first drop-off is done
  ParkAt(car, again);
  EXPECT_TRUE(again->scripts.empty());
  EXPECT_EQ(TargetOf(registry->SecondPickPassengers[0].get())->name(), "Handle1");
  EXPECT_EQ(TargetOf(registry->SecondPickPassengers[1].get())->name(), "Handle2");
  Seconds(5);
  // A pick-up is one task however many riders it has: five riders here, two tasks.
  EXPECT_EQ(TasksDone(), 2);
}

TEST_F(ParkingTest, AOnePassengerRideBoardsAFourDoorCarToo) {
  Parking* pick = Zone("Pick", {0, 0, 0}, true, false);
  engine::GameObject* car = Car({0, 0, -20}, 3);
  engine::GameObject* rider = Rider("Rider");
  // One rider for a car set up as in the three-rider test: the empty seats must not keep the
  // pick-up from completing.
  registry->passengers = {rider};
  Steps(2);
  ParkAt(car, pick);
  EXPECT_EQ(TargetOf(rider)->name(), "Handle1");
  Seconds(5);
  EXPECT_EQ(TasksDone(), 1);
}

}  // namespace
