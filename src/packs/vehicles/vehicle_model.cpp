// How a car without meshes of its own looks: a painted body and cabin on the collider's
// footprint, four wheels that roll with the distance driven and whose front pair turns with the
// steering, headlamps that light the road at night, brake and reversing lamps, and, on a car
// waiting for its driver, blinking corner lamps and a marker over the roof.
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace vehicles {

namespace {

using engine::Color;
using engine::Material;
using engine::ModelPart;
using engine::Vec3;

constexpr std::array<Color, 6> kPaints{{{0.78f, 0.12f, 0.1f, 1},
                                        {0.1f, 0.32f, 0.72f, 1},
                                        {0.95f, 0.75f, 0.1f, 1},
                                        {0.15f, 0.55f, 0.3f, 1},
                                        {0.85f, 0.85f, 0.88f, 1},
                                        {0.2f, 0.2f, 0.22f, 1}}};

Material Paint(const std::string& name) {
  Material material;
  material.color = kPaints[std::hash<std::string>{}(name) % kPaints.size()];
  material.roughness = 0.35f;
  return material;
}

Material Plain(Color color, float roughness, Color emissive = Color::Black()) {
  Material material;
  material.color = color;
  material.roughness = roughness;
  material.emissive = emissive;
  return material;
}

bool HasOwnMeshes(const engine::GameObject& object) {
  return !object.GetComponentsInChildren<engine::MeshRenderer>(true).empty();
}

constexpr Color kAmber{1, 0.55f, 0.08f, 1};
constexpr float kBlinkPeriod = 1.0f;  // seconds; lit for the first 60%

}  // namespace

bool VehicleControl::Unattended() const {
  const auto* driver = gameObject().GetComponent<AIVehicle>();
  return !driver || driver->vehicleStatus == VehicleStatus::EmptyOff || driver->vehicleStatus == VehicleStatus::EmptyOn;
}

void VehicleControl::AddModel(engine::Model& model) const {
  Vec3 size{1.9f, 1.5f, 4.4f};
  Vec3 centre{0, 0, 0};
  if (const auto* box = gameObject().GetComponent<engine::BoxCollider>()) {
    size = box->size;
    centre = box->center;
  }
  if (!HasOwnMeshes(gameObject())) AddBody(model, size, centre);  // else scene data gives it a look
  if (waitingLights && Unattended()) AddWaitingLights(model, size, centre);
}

void VehicleControl::AddBody(engine::Model& model, Vec3 size, Vec3 centre) const {
  const float halfWidth = size.x / 2;
  const float halfLength = size.z / 2;
  const float r = kWheelRadius;
  const float bodyBottom = r * 0.9f;
  const float bodyHeight = std::max(size.y * 0.45f, 0.4f);

  model.parts.push_back({"box", {centre.x, bodyBottom + bodyHeight / 2, centre.z}, {1, 0, 0, 0},
                         {size.x - 0.1f, bodyHeight, size.z}, Paint(gameObject().name())});
  model.parts.push_back({"box", {centre.x, bodyBottom + bodyHeight + size.y * 0.18f, centre.z - size.z * 0.08f},
                         {1, 0, 0, 0}, {size.x * 0.86f, size.y * 0.36f, size.z * 0.5f},
                         Plain({0.12f, 0.16f, 0.2f, 1}, 0.1f)});

  const float steer = std::clamp(steerInput, -1.0f, 1.0f) * maxSteerAngle;
  const float axle = std::min(wheelBase / 2, halfLength - r);
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const engine::Quat yaw = engine::math::AngleAxis(front ? steer : 0, {0, 1, 0});
    const engine::Quat roll = engine::math::AngleAxis(wheelRoll_, {1, 0, 0});
    const engine::Quat upright = engine::math::AngleAxis(90, {0, 0, 1});  // the cylinder's axis along x
    const Vec3 hub{centre.x + side * (halfWidth - 0.1f), r, centre.z + (front ? axle : -axle)};
    model.parts.push_back({"cylinder", hub, yaw * roll * upright, {2 * r, 0.26f, 2 * r},
                           Plain({0.08f, 0.08f, 0.08f, 1}, 0.9f)});
    // A spoke across the hub shows the wheel turning.
    model.parts.push_back({"box", hub + yaw * Vec3{side * 0.135f, 0, 0}, yaw * roll, {0.02f, r * 1.5f, 0.12f},
                           Plain({0.75f, 0.75f, 0.78f, 1}, 0.3f)});
  }

  const float speed = ForwardSpeed();
  const bool braking = brakeInput > 0.05f || handbrakeInput || (throttleInput < -0.05f && speed > 0.1f);
  const bool reversing = speed < -0.1f;
  const float lampY = bodyBottom + bodyHeight * 0.6f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = centre.x + side * (halfWidth - 0.3f);
    model.parts.push_back({"box", {x, lampY, centre.z + halfLength}, {1, 0, 0, 0}, {0.4f, 0.14f, 0.06f},
                           Plain({1, 1, 0.9f, 1}, 0.2f, {0.9f, 0.9f, 0.75f, 1})});
    const Color tail = braking ? Color{1, 0.05f, 0.05f, 1} : Color{0.35f, 0.02f, 0.02f, 1};
    model.parts.push_back({"box", {x, lampY, centre.z - halfLength}, {1, 0, 0, 0}, {0.4f, 0.14f, 0.06f},
                           Plain({0.6f, 0.05f, 0.05f, 1}, 0.2f, tail)});
    if (reversing) {
      model.parts.push_back({"box", {x - side * 0.3f, lampY, centre.z - halfLength}, {1, 0, 0, 0},
                             {0.14f, 0.1f, 0.06f}, Plain({1, 1, 1, 1}, 0.2f, {1, 1, 1, 1})});
    }
    // Headlamps shine ahead and a little down, onto the road in front of the car.
    model.lights.push_back({engine::LightType::Spot, {x, lampY, centre.z + halfLength + 0.1f},
                            glm::normalize(Vec3{0, -0.12f, 1}), {1, 0.95f, 0.8f, 1}, 4.0f, 35, 45});
  }
}

void VehicleControl::AddWaitingLights(engine::Model& model, Vec3 size, Vec3 centre) const {
  const float halfWidth = size.x / 2;
  const float halfLength = size.z / 2;
  const float lampY = size.y * 0.45f;
  // Blinking on real time, so a paused screen still shows where the car is.
  const float now = engine::Time::unscaledTime();
  const bool lit = std::fmod(now, kBlinkPeriod) < kBlinkPeriod * 0.6f;
  const Color glow = lit ? kAmber : Color{0.25f, 0.12f, 0.02f, 1};
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      // Standing a little proud of the body's corner, which may be the scene's own mesh.
      model.parts.push_back({"box", {centre.x + side * (halfWidth - 0.06f), lampY, centre.z + end * (halfLength - 0.05f)},
                             {1, 0, 0, 0}, {0.16f, 0.12f, 0.14f}, Plain(kAmber, 0.2f, glow)});
    }
  }
  // A cone over the roof, tip down, bobbing a little.
  const float roof = std::max(size.y, centre.y + size.y / 2);
  const float bob = 0.15f * std::sin(now * 3.0f);
  model.parts.push_back({"cone", {centre.x, roof + 1.1f + bob, centre.z}, engine::math::AngleAxis(180, {1, 0, 0}),
                         {0.6f, 0.8f, 0.6f}, Plain(kAmber, 0.3f, kAmber)});
  // A soft light over the car shows its body away from the street lamps.
  model.lights.push_back({engine::LightType::Point, {centre.x, roof + 1.6f, centre.z}, {0, -1, 0},
                          {1, 0.8f, 0.55f, 1}, 1.5f, 7, 40});
}

}  // namespace vehicles
