// A passenger's boarding state machine: the door windows, the leave condition per control
// mode, the end of the last phase and the handle contact.
#include <gtest/gtest.h>

#include <filesystem>

#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/traffic_manager.h"
#include "platform/animation.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/paths.h"
#include "gameplay/passenger_figure.h"
#include "platform/rendering.h"
#include "ride_fixture.h"

namespace {

using Status = PassengerCarStatus;

// Runs a passenger's boarding phases against a car with one handle, door and seat, and checks what
// each phase does to the door, the cameras, the car and the rider. Most phase tests skip the walk:
// InPhase sets the state that a handle contact would leave, and FrameAt then runs a single frame
// at a chosen animation time. The contact tests place riders inside the handle's trigger instead,
// and the last ones play the whole boarding from the kerb. The components share the animator's
// normalized time, which decides when a phase acts and when it ends.
class BoardingTest : public ride_testing::RideTest {
 protected:
  void SetUp() override {
    RideTest::SetUp();
    const std::filesystem::path folder = std::filesystem::path(engine::Paths::AssetsDir()) / "animation";
    std::filesystem::create_directories(folder);
    // The animator below names the "passenger" controller, so its data has to be in the test's own
    // assets folder before that. Overwriting lets the copy succeed when an earlier run left one
    // there.
    std::filesystem::copy_file(std::filesystem::path(CURBSIDE_ASSETS_DIR) / "animation" / "passenger.json",
                               folder / "passenger.json", std::filesystem::copy_options::overwrite_existing);
    engine::GameObject* managers = engine::CreateGameObject("Managers");
    input = managers->AddComponent<vehicles::InputController>();
    engine::GameObject* camera = engine::CreateGameObject("Camera");
    auto* traffic = managers->AddComponent<vehicles::TrafficManager>();
    // The traffic manager holds both cameras; the closing phase switches between these two.
    traffic->playerCamera = playerCamera = camera->AddComponent<vehicles::CharacterFollowCamera>();
    traffic->vehicleCamera = vehicleCamera = camera->AddComponent<vehicles::VehicleFollowCamera>();
    car = Car({0, 0, 0}, 1);
    handle = car->transform().Find("Handle1");
    door = engine::CreateGameObject("Door1", &car->transform());
    door->AddComponent<Doorside>()->RightSide = true;
    seat = engine::CreateGameObject("Seat1", &car->transform());
    seat->transform().set_localPosition({0.4f, 0.6f, 0.4f});
    // The handle carries the links to its door and seat, so a rider that touches it can find both
    // from the handle alone.
    auto* marks = handle->gameObject().AddComponent<pointside>();
    marks->door = &door->transform();
    marks->sitpoint = &seat->transform();
    // At x = 4 the rider stands clear of the handle; the contact tests move it to x = 1.5 to touch
    // it.
    rider = Rider("Rider", {4, 0, 0.6f});
    animator = rider->AddComponent<engine::Animator>();
    animator->controller.name = "passenger";
    boarding = rider->GetComponent<PassengerCompanion>();
    Steps(1);
  }
  // The passenger mid-boarding, in `phase`, with the animator at `state` and `nt`.
  void InPhase(Status phase, const char* state, float nt) {
    // These are the fields a real boarding fills in. The phase is set directly, so a test can
    // start at any of them without playing those before it.
    boarding->gettingOnCar = true;
    boarding->handleTrigger = handle;
    boarding->door = &door->transform();
    boarding->sitPoint = &seat->transform();
    boarding->passengerCarStatus = phase;
    animator->Play(state, 0, nt);
  }
  // One frame at that normalized time (the machine reads it before the animator advances).
  void FrameAt(float nt) {
    animator->ForceStateNormalizedTime(nt);
    Frames(1);
  }
  // Euler angles can read back as 0 to 360, so a door at -45 may come back as 315. Folding values
  // above 180 gives 315 - 360 = -45, which can be compared with the angles the tests set.
  float DoorYaw() const {
    const float yaw = door->transform().localEulerAngles().y;
    return yaw > 180 ? yaw - 360 : yaw;
  }

  vehicles::InputController* input = nullptr;
  vehicles::CharacterFollowCamera* playerCamera = nullptr;
  vehicles::VehicleFollowCamera* vehicleCamera = nullptr;
  engine::GameObject* car = nullptr;
  engine::Transform* handle = nullptr;
  engine::GameObject* door = nullptr;
  engine::GameObject* seat = nullptr;
  engine::GameObject* rider = nullptr;
  engine::Animator* animator = nullptr;
  PassengerCompanion* boarding = nullptr;
};

TEST_F(BoardingTest, TheDoorTurnsOnlyInsideItsWindow) {
  struct Case {
    Status phase;
    const char* state;
    float doorYawBefore;
    float nt;
    bool turns;
  };
  // The pairs sit on either side of each window's edge: opening turns the door after 0.6, rolling
  // it shut after 0.5, getting out between 0.1 and 0.3, and closing from outside after 0.2. The
  // closing phases start at -45, an open door, so that there is something left to turn.
  const Case cases[] = {
      {Status::OpenDoor, "Drive Car", 0, 0.6f, false},
      {Status::OpenDoor, "Drive Car", 0, 0.61f, true},
      {Status::RollDoor, "Close Door", -45, 0.5f, false},
      {Status::RollDoor, "Close Door", -45, 0.51f, true},
      {Status::OutCar, "Get Out", 0, 0.1f, false},
      {Status::OutCar, "Get Out", 0, 0.2f, true},
      {Status::OutCar, "Get Out", 0, 0.31f, false},
      {Status::CloseDoor, "Close Door Outside", -45, 0.2f, false},
      {Status::CloseDoor, "Close Door Outside", -45, 0.35f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.phase) << " at " << c.nt);
    door->transform().set_localEulerAngles({0, c.doorYawBefore, 0});
    InPhase(c.phase, c.state, c.nt);
    FrameAt(c.nt);
    // One frame has to move the door by more than half a degree to count as a turn, which keeps
    // rounding in the angles out of the result.
    EXPECT_EQ(std::abs(DoorYaw() - c.doorYawBefore) > 0.5f, c.turns) << DoorYaw();
    // None of these times ends its phase, so a door that stayed still did so because of its window
    // and not because the phase had moved on.
    EXPECT_EQ(boarding->passengerCarStatus, c.phase);
  }
  // Opening goes toward -45 for a right-side door; a door with neither side stays shut.
  door->transform().set_localEulerAngles({0, 0, 0});
  InPhase(Status::OpenDoor, "Drive Car", 0.7f);
  FrameAt(0.7f);
  EXPECT_LT(DoorYaw(), -0.5f);
  door->GetComponent<Doorside>()->RightSide = false;
  // Shut again first, since the frame above has already turned the door; from zero, any turn at
  // all would show.
  door->transform().set_localEulerAngles({0, 0, 0});
  FrameAt(0.8f);
  EXPECT_EQ(DoorYaw(), 0.0f);
}

TEST_F(BoardingTest, ASeatedPassengerLeavesByControlModeOnlyOnceTheSeatedStateHasPlayedThrough) {
  struct Case {
    int mode;
    bool getoutofcar;
    bool driving;
    float nt;
    bool leaves;
  };
  // In mode 1 the passenger leaves when told to get out. In mode 2 it leaves when told to or when
  // nobody is driving, so it stays with false and true but goes with false and false. In mode 3 it
  // stays even when told. The seated state must also have reached 1.0: at 0.99 nothing happens.
  const Case cases[] = {
      {1, true, true, 0.99f, false}, {1, true, true, 1.0f, true},   {1, false, false, 1.0f, false},
      {2, false, false, 1.0f, true}, {2, false, true, 1.0f, false}, {2, true, true, 1.0f, true},
      {3, true, false, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " out " << c.getoutofcar << " driving " << c.driving
                                    << " nt " << c.nt);
    input->controlMode = c.mode;
    vehicles::InputController::isDriving = c.driving;
    boarding->getoutofcar = c.getoutofcar;
    InPhase(Status::Sit, "Sit", c.nt);
    FrameAt(c.nt);
    EXPECT_EQ(boarding->passengerCarStatus, c.leaves ? Status::OutCar : Status::Sit);
  }
  // isDriving is static and outlives the fixture, so a value left over from the last case would
  // reach later tests.
  vehicles::InputController::isDriving = false;
}

TEST_F(BoardingTest, CloseDoorSwitchesTheCamerasEveryFrameAndEndsJustPastHalfway) {
  // Seated under the car at first, so that the missing parent at the end shows that the phase let
  // the rider go.
  rider->transform().SetParent(&seat->transform(), true);
  InPhase(Status::CloseDoor, "Close Door Outside", 0.1f);
  for (float nt : {0.1f, 0.3f, 0.5f}) {
    // Both cameras are put the wrong way round before each frame; a switch made once at the start
    // of the phase would fail from the second pass on.
    playerCamera->set_enabled(false);
    vehicleCamera->set_enabled(true);
    FrameAt(nt);
    EXPECT_TRUE(playerCamera->enabled()) << nt;
    EXPECT_FALSE(vehicleCamera->enabled()) << nt;
    EXPECT_TRUE(boarding->gettingOnCar) << nt;
  }
  // Held here so that the release at the end of the phase can be seen.
  car->GetComponent<engine::Rigidbody>()->set_isKinematic(true);
  FrameAt(0.51f);
  EXPECT_FALSE(boarding->gettingOnCar);
  EXPECT_EQ(boarding->passengerCarStatus, Status::Idle);
  EXPECT_EQ(rider->transform().parent(), nullptr);
  EXPECT_FALSE(car->GetComponent<engine::Rigidbody>()->isKinematic());  // ready to drive
}

TEST_F(BoardingTest, AFreedPassengerStaysWhereItGotOutInsteadOfWalkingBackToThePickUp) {
  auto* agent = rider->AddComponent<engine::NavMeshAgent>();
  // The destination is set before the agent is switched off, which leaves an old target for it to
  // resume when the phase switches it back on.
  agent->SetDestination({40, 0, 0.6f});  // where the handle was at the pick-up
  agent->set_enabled(false);
  rider->transform().set_position({1.5f, 0, 0.6f});
  // 0.6 is past the halfway mark, so a single frame ends the phase and frees the passenger.
  InPhase(Status::CloseDoor, "Close Door Outside", 0.6f);
  FrameAt(0.6f);
  ASSERT_TRUE(agent->enabled());
  Seconds(3);
  EXPECT_LT(engine::math::Distance(rider->transform().position(), {1.5f, 0, 0.6f}), 0.01f);
}

TEST_F(BoardingTest, OnlyOneOfTwoPassengersAtOneHandleBoards) {
  auto Body = [](engine::GameObject* who) {
    // A kinematic body and a capsule let a rider that is placed by hand still touch the handle's
    // trigger.
    who->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    who->AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
  };
  engine::GameObject* other = Rider("Other", {1.5f, 0, 0.6f});
  Body(rider);
  Body(other);
  rider->transform().set_position({1.5f, 0, 0.5f});
  // Switched on last, with both riders already in reach, so that they meet the trigger together.
  handle->GetComponent<engine::Collider>()->set_enabled(true);
  Steps(2);
  EXPECT_FALSE(handle->GetComponent<engine::Collider>()->enabled());
  // Unequal flags mean exactly one has boarded. Which one is left open, since it depends on the
  // order of the contacts.
  EXPECT_NE(boarding->gettingOnCar, other->GetComponent<PassengerCompanion>()->gettingOnCar);
}

// Riders walk to their own handles past the others' triggers: one that boarded at the first
// handle it brushed took another rider's seat, and that rider was left at the kerb.
TEST_F(BoardingTest, ARiderSentToAHandleBoardsOnlyAtThatOne) {
  engine::GameObject* other = engine::CreateGameObject("Handle2", &car->transform());
  other->set_tag("PassengerTrigger");
  Trigger(other, {1, 2, 0.8f});
  struct Case {
    const char* name;
    engine::Transform* target;
    bool boards;
  };
  const Case cases[] = {
      {"sent to another handle", &other->transform(), false},
      {"sent to this handle", handle, true},
      {"sent to no handle: any free one", nullptr, true},
  };
  rider->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  rider->AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A boarding changes all of this, so each case puts it back: the flag, the phase, the parent,
    // the position and both colliders. Without that, the third case would start with the rider
    // already seated or on its way.
    boarding->gettingOnCar = false;
    boarding->passengerCarStatus = Status::Idle;
    rider->transform().SetParent(nullptr, false);
    rider->transform().set_position({1.5f, 0, 0.6f});
    rider->GetComponent<engine::Collider>()->set_enabled(true);  // a boarding switched it off
    // The target decides whether the contact counts: another handle is refused, this one or none
    // is accepted.
    rider->GetComponent<Passenger>()->Target = c.target;
    handle->GetComponent<engine::Collider>()->set_enabled(true);
    Steps(2);
    EXPECT_EQ(boarding->gettingOnCar, c.boards);
    EXPECT_EQ(handle->GetComponent<engine::Collider>()->enabled(), !c.boards) << "the handle stays free";
  }
}

TEST_F(BoardingTest, AFullBoardingSeatsThePassengerAndReleasesTheCar) {
  auto* agent = rider->AddComponent<engine::NavMeshAgent>();
  rider->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  rider->AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
  car->GetComponent<engine::Rigidbody>()->set_isKinematic(true);  // held by the zone
  // The handle is set as the target and switched on before the Passenger component, so that the
  // rider has somewhere to walk and a trigger to meet when it starts.
  rider->GetComponent<Passenger>()->Target = handle;
  handle->GetComponent<engine::Collider>()->set_enabled(true);
  rider->GetComponent<Passenger>()->set_enabled(true);
  Seconds(3);
  // Boarding switches the agent off, so that it no longer steers a rider who is being moved into
  // the seat.
  EXPECT_FALSE(agent->enabled());
  EXPECT_TRUE(boarding->gettingOnCar);
  Seconds(6);
  EXPECT_EQ(boarding->passengerCarStatus, Status::Sit);
  EXPECT_EQ(rider->transform().parent(), &seat->transform());
  EXPECT_LT(engine::math::Distance(rider->transform().position(), seat->transform().position()), 0.01f);
  EXPECT_FALSE(car->GetComponent<engine::Rigidbody>()->isKinematic());
  // The rider is sent to its target once, not again on each frame of the walk.
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, "calling MoveToTarget"), 1u);
}

// Seated, the rider's figure keeps its head under a car's roof (a seat point sits about 0.6
// above the car's floor, the roof about 1.5); standing there, it stood through the roof.
TEST_F(BoardingTest, ASeatedRiderIsDrawnSittingBelowTheRoof) {
  auto* figure = rider->AddComponent<PassengerFigure>();
  // The top is the highest upper edge of the figure's parts: a part centred at 1.6 and 0.3 tall
  // reaches 1.75. An empty model would give -1e9, which the standing check below would catch.
  auto top = [&] {
    engine::Model model;
    figure->AddModel(model);
    float highest = -1e9f;
    for (const engine::ModelPart& part : model.parts) highest = std::max(highest, part.position.y + part.scale.y / 2);
    return highest;
  };
  EXPECT_GT(top(), 1.7f) << "standing at the kerb";
  rider->AddComponent<engine::NavMeshAgent>();
  rider->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  rider->AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
  car->GetComponent<engine::Rigidbody>()->set_isKinematic(true);
  rider->GetComponent<Passenger>()->Target = handle;
  handle->GetComponent<engine::Collider>()->set_enabled(true);
  rider->GetComponent<Passenger>()->set_enabled(true);
  // As long as the full boarding above takes in all, 3 s and then 6 s.
  Seconds(9);
  // Asserted, because the height below means nothing unless the rider has reached its seat.
  ASSERT_EQ(boarding->passengerCarStatus, Status::Sit);
  // With the seat about 0.6 above the floor, a top of 0.85 comes to about 1.45, just under a roof
  // at 1.5.
  EXPECT_LT(top(), 0.85f) << "seated";
}

}  // namespace
