/*
 * Plays getting into and out of a car frame by frame and checks who controls the car, which camera
 * is live, which door sounds play and how long the phases last. GetIn and GetOut on the input
 * controller start a sequence; the walking controller then moves through its phases as frames pass
 * and reports them to its listeners. The fixture wires these to one character, one parked car, two
 * cameras and a traffic manager. Tests that leave the car first run until the Driving phase,
 * because GetOut on foot changes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/traffic_manager.h"
#include "packs/vehicles/walking_character.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/paths.h"
#include "vehicle_fixture.h"

namespace {

using vehicle_testing::VehicleTest;
using vehicles::CarEntryPhase;
using vehicles::InputController;
using vehicles::VehicleStatus;

class GetInOutTest : public VehicleTest {
 protected:
  void SetUp() override {
    // Comes first: it registers the vehicle types and starts the runtime before the components
    // below are added.
    VehicleTest::SetUp();
    engine::GameObject* camera = engine::CreateGameObject("Main Camera");
    playerCamera = camera->AddComponent<vehicles::CharacterFollowCamera>();
    vehicleCamera = camera->AddComponent<vehicles::VehicleFollowCamera>();
    // Both follow components sit on the same camera object, so the vehicle one starts disabled and
    // the character one has the view until the car is entered.
    vehicleCamera->set_enabled(false);
    engine::GameObject* managers = engine::CreateGameObject("Managers");
    auto* traffic = managers->AddComponent<vehicles::TrafficManager>();
    traffic->playerCamera = playerCamera;
    traffic->vehicleCamera = vehicleCamera;
    input = managers->AddComponent<InputController>();
    input->getInVehicleUI = engine::CreateGameObject("GetInButton");
    walker = managers->AddComponent<vehicles::WalkingCharacterController>();
    character = engine::CreateGameObject("Player");
    walker->character = character;
    playerCamera->target = &character->transform();
    // Three units away counts as near enough to enter; the last test moves the car to 30, which
    // does not.
    car = Car("Car", {3, 0, 0}, 0, VehicleStatus::EmptyOff);
    view = engine::CreateGameObject("Bonnet", &car->transform());
    car->GetComponent<vehicles::CarParts>()->cameraViews = {&view->transform()};
    Control(car).openDoorSound = DoorSound("DoorOpen", "door_open");
    Control(car).closeDoorSound = DoorSound("DoorClose", "door_close");
    walker->AddPhaseListener([this](CarEntryPhase phase, float t) { frames.push_back({phase, t}); });
  }
  engine::AudioSource* DoorSound(const std::string& name, const std::string& clip) {
    auto* source = engine::CreateGameObject(name, &car->transform())->AddComponent<engine::AudioSource>();
    // Keeps the source from starting by itself, so that the play counts hold just the plays made
    // by the door phases.
    source->playOnAwake = false;
    source->clip.name = clip;
    return source;
  }
  // The shipped controller, copied into the test assets.
  engine::Animator* AnimateCharacter(const std::string& controller) {
    const std::filesystem::path folder = std::filesystem::path(engine::Paths::AssetsDir()) / "animation";
    std::filesystem::create_directories(folder);
    // The copy may still be there from an earlier test or run; without overwrite_existing,
    // copy_file would throw on it.
    std::filesystem::copy_file(std::filesystem::path(CURBSIDE_ASSETS_DIR) / "animation" / (controller + ".json"),
                               folder / (controller + ".json"), std::filesystem::copy_options::overwrite_existing);
    auto* animator = character->AddComponent<engine::Animator>();
    animator->controller.name = controller;
    // The controller is named after the component was added, so the rebind has to follow the name.
    animator->Rebind();
    walker->animator = animator;
    return animator;
  }
  vehicles::CarEntryPhase Phase() const { return walker->phase(); }
  // Stops at the first frame found in the phase. After 500 frames, a little over eight seconds at
  // 60 a second, it gives up without failing, so a test that depends on the phase asserts it
  // afterwards.
  void RunUntil(CarEntryPhase phase) {
    for (int i = 0; i < 500 && Phase() != phase; ++i) Frames(1);
  }

  vehicles::CharacterFollowCamera* playerCamera = nullptr;
  vehicles::VehicleFollowCamera* vehicleCamera = nullptr;
  InputController* input = nullptr;
  vehicles::WalkingCharacterController* walker = nullptr;
  engine::GameObject* character = nullptr;
  engine::GameObject* car = nullptr;
  engine::GameObject* view = nullptr;
  // One entry per report from the listener added in SetUp, in order of arrival. A test clears it
  // to look at a later phase alone.
  std::vector<std::pair<CarEntryPhase, float>> frames;
};

TEST_F(GetInOutTest, GetInRaisesTheDrivingFlagAndHandsTheCarToThePlayer) {
  // The button's state is settled as frames run, so one has to pass before it is checked.
  Frames(1);
  EXPECT_FALSE(InputController::isDriving);
  EXPECT_TRUE(input->getInVehicleUI->activeSelf());  // a car is near
  input->GetIn();
  // The flag rises inside GetIn itself, with no frame in between, while the car changes hands by
  // the time Driving is reached.
  EXPECT_TRUE(InputController::isDriving);
  EXPECT_EQ(walker->carParts.get(), car->GetComponent<vehicles::CarParts>());
  RunUntil(CarEntryPhase::Driving);
  ASSERT_EQ(Phase(), CarEntryPhase::Driving);
  EXPECT_FALSE(character->activeSelf());
  EXPECT_EQ(car->GetComponent<vehicles::AIVehicle>()->vehicleStatus, VehicleStatus::Player);
  EXPECT_TRUE(vehicleCamera->enabled());
  EXPECT_FALSE(playerCamera->enabled());
  EXPECT_EQ(vehicleCamera->target.get(), &car->transform());
  EXPECT_EQ(vehicleCamera->cameraViews.size(), 1u);
  // The door opened and closed behind the character, through the car's sound sources.
  EXPECT_EQ(engine::audio::PlayCount("door_open"), 1);
  EXPECT_EQ(engine::audio::PlayCount("door_close"), 1);
  // The player's input now drives the car.
  input->SetHeldInput(1, 0, 0, false);
  StepSeconds(1);
  EXPECT_GT(Speed(car), 5);
}

TEST_F(GetInOutTest, GetOutClearsTheFlagAndTheLastPhaseReturnsTheCamera) {
  input->GetIn();
  RunUntil(CarEntryPhase::Driving);
  input->GetOut();
  EXPECT_FALSE(InputController::isDriving);
  // The flag and the car's status change at once in GetOut; the character and the cameras are
  // checked later, when the door-closing phase begins.
  EXPECT_EQ(car->GetComponent<vehicles::AIVehicle>()->vehicleStatus, VehicleStatus::EmptyOn);
  RunUntil(CarEntryPhase::CloseDoor);
  EXPECT_TRUE(character->activeSelf());
  EXPECT_TRUE(playerCamera->enabled());
  EXPECT_FALSE(vehicleCamera->enabled());
  EXPECT_NE(walker->carParts.get(), nullptr);  // still known while the door closes
  // The entries so far cover the way in and most of the way out. Dropping them leaves just what
  // CloseDoor reports from here on.
  frames.clear();
  RunUntil(CarEntryPhase::None);
  EXPECT_EQ(walker->carParts.get(), nullptr);
  // Every frame of the door-closing phase reached the listeners, its time rising to 1.
  ASSERT_GT(frames.size(), 10u);
  float last = 0;
  int midFrames = 0;
  for (const auto& [phase, t] : frames) {
    EXPECT_EQ(phase, CarEntryPhase::CloseDoor);
    EXPECT_GT(t, last);
    last = t;
    // Adds one for a time above 0.2 and up to 0.5: 0.3 counts, 0.2 and 0.6 do not. It shows that
    // listeners also get times from the middle of the phase, not just its start and end.
    midFrames += t > 0.2f && t <= 0.5f;
  }
  EXPECT_GE(last, 1.0f);
  EXPECT_GT(midFrames, 0);
  // The counts run on from the way in: one opening and one closing each way make two.
  EXPECT_EQ(engine::audio::PlayCount("door_open"), 2);
  EXPECT_EQ(engine::audio::PlayCount("door_close"), 2);
  EXPECT_EQ(engine::audio::History().back().object, "DoorClose");
}

// With the character's animator, each phase lasts as long as its clip in the player-character
// controller and reads its normalized time from it; a phase without a running clip (the
// character hidden in the car, the door opened from the seat) keeps to the clock.
TEST_F(GetInOutTest, TheCharactersAnimatorPacesThePhasesAndTheClockCoversTheRest) {
  engine::Animator* animator = AnimateCharacter("player_character");
  struct Frame {
    CarEntryPhase phase;
    float t;
    engine::AnimatorStateInfo state;
  };
  std::vector<Frame> seen;
  walker->AddPhaseListener([&](CarEntryPhase phase, float t) {
    // The animator is read inside the listener, so each entry pairs a phase time with the clip
    // state of that same moment. Read after the run, it would show just the final state.
    seen.push_back({phase, t, animator->GetCurrentAnimatorStateInfo()});
  });
  input->GetIn();
  RunUntil(CarEntryPhase::Driving);
  ASSERT_EQ(Phase(), CarEntryPhase::Driving);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Drive"));
  EXPECT_TRUE(animator->GetBool("DriveCar"));
  input->GetOut();
  RunUntil(CarEntryPhase::None);
  ASSERT_EQ(Phase(), CarEntryPhase::None);

  struct Expected {
    CarEntryPhase phase;
    std::string state;
    float carStatus;
    float seconds;
    bool fromClip;
  };
  // The rows with fromClip false take their length from the walker's own settings and follow a
  // change there. The other lengths are fixed numbers that have to match the clips in the copied
  // controller.
  const Expected table[] = {
      {CarEntryPhase::OpenDoor, "Open Door", 1, 1.0f, true},
      {CarEntryPhase::GetIn, "Get In", 2, 1.2f, true},
      {CarEntryPhase::CloseDoorInside, "Close Door Inside", 3, walker->closeDoorTime, false},
      {CarEntryPhase::OpenDoorOutside, "Drive", 4, walker->openDoorTime, false},
      {CarEntryPhase::GetOut, "Get Out", 5, 1.4f, true},
      {CarEntryPhase::CloseDoor, "Close Door", 6, 1.0f, true},
  };
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.state);
    int frameCount = 0;
    for (const Frame& frame : seen) {
      // A phase that was never reported leaves the count at 0, so its length check below fails
      // instead of passing unnoticed.
      if (frame.phase != expected.phase) continue;
      ++frameCount;
      EXPECT_EQ(frame.state.name, expected.state);
      if (expected.fromClip) {
        EXPECT_FLOAT_EQ(frame.t, frame.state.normalizedTime);
      }
    }
    // Frames are turned into seconds at 60 a second, with three frames of slack: 1.2 seconds is 72
    // frames, give or take three.
    EXPECT_NEAR(frameCount / 60.0f, expected.seconds, 3 / 60.0f);
  }
  // Back on foot, the controller is told so and returns to its idle state.
  EXPECT_FALSE(animator->GetBool("DriveCar"));
  EXPECT_EQ(animator->GetFloat("CarStatus"), 0);
  // The parameters are already reset here, but the animator needs one more frame to act on them
  // and reach Idle.
  Frames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(GetInOutTest, AnAnimatorWithoutTheStatesLeavesEveryPhaseOnTheClock) {
  engine::Animator* animator = character->AddComponent<engine::Animator>();
  // This test copies in no controller of that name, so there are no clip states to pace the
  // phases.
  animator->controller.name = "missing_controller";
  walker->animator = animator;
  input->GetIn();
  int frameCount = 0;
  for (; frameCount < 500 && Phase() != CarEntryPhase::Driving; ++frameCount) Frames(1);
  ASSERT_EQ(Phase(), CarEntryPhase::Driving);
  // The way in has three phases, so its clock length is the sum of their three times; the slack is
  // four frames for the whole run.
  const float clock = walker->openDoorTime + walker->getInTime + walker->closeDoorTime;
  EXPECT_NEAR(frameCount / 60.0f, clock, 4 / 60.0f);
  // Falling back to the clock is not silent: at least one warning must be logged.
  EXPECT_GT(log_.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(GetInOutTest, NoCarNearbyOrAlreadyOnFootChangesNothing) {
  car->transform().set_position({30, 0, 0});
  Frames(2);
  EXPECT_FALSE(input->getInVehicleUI->activeSelf());
  input->GetIn();
  EXPECT_FALSE(InputController::isDriving);
  EXPECT_EQ(Phase(), CarEntryPhase::None);
  // No sequence has started, so GetOut has to leave both the flag and the phase as they are.
  input->GetOut();
  EXPECT_FALSE(InputController::isDriving);
  EXPECT_EQ(Phase(), CarEntryPhase::None);
}

}  // namespace
