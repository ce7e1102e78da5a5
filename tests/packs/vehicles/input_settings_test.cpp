/*
 * Checks how the player's settings shape the input that is read and the view a vehicle camera
 * starts in. No car is needed: each test makes one component, sets its fields from a table row and
 * reads the result at once, without running a frame. The component is reused from row to row, so a
 * row has to set whatever its result depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/register_vehicle_types.h"
#include "platform/object.h"
#include "support/engine_fixture.h"

namespace {

// The player's settings as the pack takes them: steering sensitivity, auto-accelerate in touch
// mode, and the camera view a car starts in.
class InputSettingsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    vehicles::RegisterVehicleTypes();
    StartRuntime();
  }
};

TEST_F(InputSettingsTest, SensitivityScalesSteeringAndAutoAccelerateOnlyServesTouch) {
  struct Case {
    int mode;
    float sensitivity;
    bool autoAccelerate;
    bool reverseHeld;
    bool handbrakeHeld;
    float throttle;
    float steer;
  };
  auto* input = engine::CreateGameObject("Input")->AddComponent<vehicles::InputController>();
  // The held steer is 0.4: times 1.5 it gives 0.6, times 0.5 it gives 0.2, and times 4 it would be
  // 1.6 but is limited to 1. Auto-accelerate gives throttle 1 in mode 2 and nothing in mode 1;
  // held reverse turns it into -1 and the handbrake into 0.
  for (const Case& c : std::vector<Case>{{1, 1.5f, true, false, false, 0, 0.6f},
                                         {1, 4, false, false, false, 0, 1},
                                         {2, 0.5f, true, false, false, 1, 0.2f},
                                         {2, 1, true, true, false, -1, 0.4f},
                                         {2, 1, true, false, true, 0, 0.4f},
                                         {2, 1, false, false, false, 0, 0.4f}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", sensitivity " << c.sensitivity << ", auto "
                                    << c.autoAccelerate << ", reverse " << c.reverseHeld);
    input->controlMode = c.mode;
    input->steerSensitivity = c.sensitivity;
    input->autoAccelerate = c.autoAccelerate;
    input->SetHeldInput(0, 0.4f, 0, false);
    // Held buttons outlast a row, so releases are sent too; otherwise the reverse of the fourth
    // row would still be down in the fifth.
    c.reverseHeld ? input->ReverseDown() : input->ReverseUp();
    c.handbrakeHeld ? input->HandbrakeDown() : input->HandbrakeUp();
    const vehicles::DriveInput read = input->Read();
    EXPECT_FLOAT_EQ(read.throttle, c.throttle);
    EXPECT_FLOAT_EQ(read.steer, c.steer);
  }
}

TEST_F(InputSettingsTest, ANewCarStartsInThePreferredViewWhenItHasIt) {
  auto* camera = engine::CreateGameObject("Camera")->AddComponent<vehicles::VehicleFollowCamera>();
  std::vector<engine::Ref<engine::Transform>> two = {&engine::CreateGameObject("Hood")->transform(),
                                                     &engine::CreateGameObject("Rear")->transform()};
  struct Case {
    int preferred;
    size_t views;
    int current;
  };
  // The preferred index is taken if the list reaches that far: 1 of 2 gives 1, but 1 of 1 gives
  // -1, as do no preference and an empty list.
  for (const Case& c : std::vector<Case>{{1, 2, 1}, {1, 1, -1}, {-1, 2, -1}, {0, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << "preferred " << c.preferred << " of " << c.views);
    camera->preferredView = c.preferred;
    // Passes the first c.views of the two transforms; 0 makes an empty list.
    camera->SetCameraViews({two.begin(), two.begin() + static_cast<long>(c.views)});
    EXPECT_EQ(camera->currentView, c.current);
  }
}

}  // namespace
