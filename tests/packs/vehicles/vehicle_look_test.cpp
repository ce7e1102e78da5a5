// How the front end is asked to draw a car without meshes of its own, and the driving input
// from a game controller.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/controller_input.h"
#include "packs/vehicles/input_controller.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "vehicle_fixture.h"

namespace {

using vehicle_testing::VehicleTest;

// The wheel cylinders of a model, front pair first.
std::vector<engine::ModelPart> Wheels(const engine::Model& model) {
  std::vector<engine::ModelPart> wheels;
  for (const auto& part : model.parts) {
    if (part.mesh == "cylinder") wheels.push_back(part);
  }
  return wheels;
}

// How far a wheel's axle (the cylinder's own y axis) is turned away from the car's x axis.
float YawOf(const engine::Quat& rotation) {
  const engine::Vec3 axle = rotation * engine::Vec3{0, 1, 0};
  return glm::degrees(std::acos(std::abs(axle.x) / std::max(glm::length(engine::Vec3{axle.x, 0, axle.z}), 1e-6f)));
}

TEST_F(VehicleTest, FrontWheelsTurnWithTheSteeringAndAllRollWithTheDistance) {
  engine::GameObject* car = Car("Player", {0, 0, 0});
  car->GetComponent<vehicles::AIVehicle>()->set_enabled(false);  // the input below stays
  vehicles::VehicleControl& control = Control(car);
  control.SetInput(1, 1, 0, false);
  engine::Model model;
  control.AddModel(model);
  auto wheels = Wheels(model);
  ASSERT_EQ(wheels.size(), 4u);
  EXPECT_NEAR(YawOf(wheels[0].rotation), control.maxSteerAngle, 0.5f);
  EXPECT_NEAR(YawOf(wheels[1].rotation), control.maxSteerAngle, 0.5f);
  EXPECT_NEAR(YawOf(wheels[2].rotation), 0, 0.5f);
  EXPECT_NEAR(YawOf(wheels[3].rotation), 0, 0.5f);
  EXPECT_EQ(control.wheelRoll(), 0);
  StepSeconds(1);
  EXPECT_NE(control.wheelRoll(), 0) << "the wheels roll once the car moves";
  ASSERT_EQ(model.lights.size(), 2u);  // the headlamps
  EXPECT_EQ(model.lights[0].type, engine::LightType::Spot);
  EXPECT_GT(model.lights[0].direction.z, 0.9f) << "they shine ahead";
}

// A car that waits for its driver shows where it is in the dark: a lit marker over its roof,
// corner lamps that blink and a light over its body; a driven car, a traffic car and a car
// the game did not mark show none of it.
TEST_F(VehicleTest, ACarWaitingForItsDriverShowsAMarkerAndBlinkingLamps) {
  using vehicles::VehicleStatus;
  struct Case {
    const char* name;
    VehicleStatus status;
    bool waitingLights;
    bool ownMeshes;
    bool shown;
  };
  const Case cases[] = {
      {"waiting, engine on", VehicleStatus::EmptyOn, true, false, true},
      {"waiting, engine off", VehicleStatus::EmptyOff, true, false, true},
      {"waiting, drawn from its own meshes", VehicleStatus::EmptyOn, true, true, true},
      {"driven by the player", VehicleStatus::Player, true, false, false},
      {"in traffic", VehicleStatus::AI, true, false, false},
      {"not marked", VehicleStatus::EmptyOn, false, false, false},
  };
  const auto markers = [](const engine::Model& model) {
    return std::count_if(model.parts.begin(), model.parts.end(), [](const auto& p) { return p.mesh == "cone"; });
  };
  // The corner lamps' glow, summed: it changes as they blink.
  const auto glow = [](const engine::Model& model) {
    float sum = 0;
    for (const auto& p : model.parts) {
      if (p.mesh == "box" && p.scale.x < 0.2f && p.scale.z > 0.1f) sum += p.material.emissive.r;
    }
    return sum;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* car = Car(c.name, {0, 0, 0}, 0, c.status);
    car->GetComponent<vehicles::AIVehicle>()->set_enabled(false);  // the status stays as set
    vehicles::VehicleControl& control = Control(car);
    control.waitingLights = c.waitingLights;
    if (c.ownMeshes) {
      engine::GameObject* body = engine::CreateGameObject("Body");
      body->transform().SetParent(&car->transform(), false);
      body->AddComponent<engine::MeshRenderer>()->mesh = "box";
    }
    engine::Model model;
    control.AddModel(model);
    EXPECT_EQ(markers(model), c.shown ? 1 : 0);
    EXPECT_EQ(model.lights.size(), (c.ownMeshes ? 0u : 2u) + (c.shown ? 1u : 0u));
    if (!c.shown) continue;
    const auto marker = std::find_if(model.parts.begin(), model.parts.end(), [](const auto& p) { return p.mesh == "cone"; });
    EXPECT_GT(marker->position.y, 1.5f) << "over the roof";
    EXPECT_GT(marker->material.emissive.r, 0.5f) << "lit";
    // Over a second the lamps are seen both lit and dark.
    float brightest = glow(model);
    float darkest = brightest;
    for (int look = 0; look < 5; ++look) {
      Frames(12, 1.0f / 60);
      engine::Model later;
      control.AddModel(later);
      brightest = std::max(brightest, glow(later));
      darkest = std::min(darkest, glow(later));
    }
    EXPECT_GT(brightest, darkest + 1) << "the lamps blink";
    engine::Destroy(car);
    Frames(1);
  }
}

TEST_F(VehicleTest, ACarWithItsOwnMeshesIsDrawnFromThemAlone) {
  engine::GameObject* car = Car("Modelled", {0, 0, 0});
  engine::GameObject* body = engine::CreateGameObject("Body");
  body->transform().SetParent(&car->transform(), false);
  body->AddComponent<engine::MeshRenderer>()->mesh = "box";
  engine::Model model;
  Control(car).AddModel(model);
  EXPECT_TRUE(model.parts.empty());
  EXPECT_TRUE(model.lights.empty());
}

TEST_F(VehicleTest, ControllerTriggersAndStickDriveThroughTheInputController) {
  engine::GameObject* holder = engine::CreateGameObject("Input");
  auto* input = holder->AddComponent<vehicles::InputController>();
  engine::ControllerInput pad;
  using Kind = engine::ControllerEvent::Kind;
  pad.OnController({Kind::Connected, 4});
  pad.OnController({Kind::Axis, 4, engine::ControllerButton::A, false, engine::ControllerAxis::RightTrigger, 0.8f});
  pad.OnController({Kind::Axis, 4, engine::ControllerButton::A, false, engine::ControllerAxis::LeftTrigger, 0.3f});
  pad.OnController({Kind::Axis, 4, engine::ControllerButton::A, false, engine::ControllerAxis::LeftX, -1.0f});
  pad.OnController({Kind::Button, 4, engine::ControllerButton::B, true});
  // A second controller does not drive.
  pad.OnController({Kind::Axis, 9, engine::ControllerButton::A, false, engine::ControllerAxis::LeftX, 1.0f});
  Frames(1);
  vehicles::DriveInput drive = input->Read();
  EXPECT_NEAR(drive.throttle, 0.8f - 0.3f, 0.03f);
  EXPECT_NEAR(drive.steer, -1, 1e-5);
  EXPECT_TRUE(drive.handbrake);
  // Unplugged mid-drive: what it held is let go, and the keyboard still drives.
  pad.OnController({Kind::Disconnected, 4});
  engine::Input::SetKey(engine::KeyCode::W, true);
  Frames(1);
  drive = input->Read();
  EXPECT_FLOAT_EQ(drive.throttle, 1);
  EXPECT_FLOAT_EQ(drive.steer, 0);
  EXPECT_FALSE(drive.handbrake);
  EXPECT_EQ(pad.activeDevice(), -1);
}

}  // namespace
