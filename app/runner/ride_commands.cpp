// Rides from scripts: driving the player's car to a named object with the player's own
// inputs, and a report of the zones, the passengers and the registry.
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "autopilot/ground.h"
#include "engine/core/scene_io.h"
#include "gameplay/game_objects.h"
#include "gameplay/parking.h"
#include "gameplay/passenger.h"
#include "gameplay/passenger_companion.h"
#include "gameplay/phone_ringer.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "runner/command_table.h"
#include "runner/numbers.h"
#include "runner/session.h"
#include "state/game_manager.h"

namespace runner {

namespace {
using autopilot::kRadToDeg;
constexpr double kRideGiveUpSeconds = 60;

vehicles::VehicleControl* PlayersCar() {
  for (vehicles::AIVehicle* driver : engine::FindObjectsOfType<vehicles::AIVehicle>()) {
    if (driver->enabled() && driver->vehicleStatus == vehicles::VehicleStatus::Player) return driver->control();
  }
  return nullptr;
}

std::string PathOrNone(const engine::GameObject* object) {
  return object ? engine::scene_io::PathOf(*object) : std::string();
}

// The input a driver gives to stop the car's middle at `target`: steer at it, hold the speed
// down to what the brakes can still shed over the distance left, stop on it.
vehicles::DriveInput Approach(const vehicles::VehicleControl& car, const engine::Vec3& target, float cruise) {
  const engine::Transform& body = car.transform();
  engine::Vec3 gap = target - body.position();
  gap.y = 0;
  const engine::Vec3 forward = body.forward();
  const float ahead = glm::dot(gap, glm::normalize(engine::Vec3{forward.x, 0, forward.z}));
  const float heading = std::atan2(forward.x, forward.z);
  float error = (std::atan2(gap.x, gap.z) - heading) * kRadToDeg;
  while (error > 180) error -= 360;
  while (error < -180) error += 360;
  vehicles::DriveInput input;
  const float distance = glm::length(gap);
  if (distance > 2.5f) input.steer = std::clamp(error / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);
  const float brakingRoom = std::max(ahead, 0.0f);
  const float wanted = std::min(cruise, std::sqrt(2 * 5.0f * brakingRoom));
  const float speed = car.ForwardSpeed();
  if (ahead <= 0.05f || speed > wanted + 0.3f) {
    input.brake = 1;
  } else {
    input.throttle = std::clamp((wanted - speed) * 0.5f, 0.05f, 1.0f);
  }
  return input;
}
}  // namespace

// driveto PATH [SPEED]: drives the player's car with held input until its middle stops at the
// object, then releases the controls. Gives up, with a notice, after a minute of play.
bool DriveToCommand(Session& session, const Args& args, std::string& error) {
  engine::GameObject* target = engine::scene_io::FindByPath(session.runtime(), args[0], true);
  if (!target) {
    error = fmt::format("no object at \"{}\"", args[0]);
    return false;
  }
  double speed = 8;
  if (args.size() > 1 && (!ParseNumberIn(args[1], 0, 40, speed) || speed <= 0)) {
    error = fmt::format("\"{}\" is not a speed above 0 and up to 40", args[1]);
    return false;
  }
  const float cruise = static_cast<float>(speed);
  vehicles::InputController* controls = vehicles::InputController::instance.get();
  if (!controls) {
    error = "no input controller in this scene";
    return false;
  }
  const engine::Ref<engine::GameObject> goal = target;
  const double start = engine::Time::unscaledTime();
  while (!session.stopped()) {
    vehicles::VehicleControl* car = PlayersCar();
    if (!car || !goal) break;
    const vehicles::DriveInput input = Approach(*car, goal->transform().position(), cruise);
    engine::Vec3 gap = goal->transform().position() - car->transform().position();
    gap.y = 0;
    const float ahead = glm::dot(gap, car->transform().forward());
    if (ahead <= 0.3f && std::abs(car->ForwardSpeed()) < 0.05f) break;
    const engine::Rigidbody* body = car->body();
    if (body && body->isKinematic()) {
      // Held by a zone, a target or a call: the player could not drive on either.
      session.out() << fmt::format("driveto: the car is held {:.1f} units from {}\n", glm::length(gap), args[0]);
      break;
    }
    if (engine::Time::unscaledTime() - start > kRideGiveUpSeconds) {
      session.out() << fmt::format("driveto: gave up {:.1f} units short of {}\n", glm::length(gap), args[0]);
      break;
    }
    session.pad().QueueDrive(session.backend(), {input.throttle, input.steer, input.brake, false});
    session.RunFrames(1);
  }
  session.pad().QueueDrive(session.backend(), {});
  session.engine().PollEvents();
  if (!PlayersCar()) session.out() << "driveto: nobody drives a car\n";
  return true;
}

// level N: the level the next gameplay scene runs, as a level button would set it.
bool LevelCommand(Session&, const Args& args, std::string& error) {
  long long level = 0;
  if (!ParseInteger(args[0], level) || level < 1 || level > 1000) {
    error = fmt::format("\"{}\" is not a level number from 1 to 1000", args[0]);
    return false;
  }
  GameManager::Instance().CurrentLevel = static_cast<int32_t>(level);
  return true;
}

// Each zone's meter role and state, each passenger's boarding state, the registry's flags.
std::string RidesReport(Session&) {
  engine::Json report = engine::Json::object();
  GameObjects* registry = GameObjects::Instance.get();
  if (registry) {
    report["registry"] = {
        {"isParking", registry->isParking},
        {"isFixParking", registry->isFixParking},
        {"ParkingCounter", registry->ParkingCounter},
        {"meter", registry->ParkingFill ? registry->ParkingFill->fillAmount() : 0.0f},
        {"playerRigid", PathOrNone(registry->playerRigid ? &registry->playerRigid->gameObject() : nullptr)}};
  } else {
    report["registry"] = nullptr;
  }
  engine::Json zones = engine::Json::array();
  for (Parking* zone : engine::FindObjectsOfType<Parking>(true)) {
    zones.push_back({{"object", engine::scene_io::PathOf(zone->gameObject())},
                     {"shown", zone->gameObject().activeInHierarchy()},
                     {"tag", zone->gameObject().tag()},
                     {"pick", zone->is_pick_point},
                     {"drop", zone->is_drop_point},
                     {"once", zone->once}});
  }
  report["zones"] = zones;
  engine::Json passengers = engine::Json::array();
  for (PassengerCompanion* rider : engine::FindObjectsOfType<PassengerCompanion>(true)) {
    const auto* walker = rider->GetComponent<Passenger>();
    const engine::Vec3 at = rider->transform().position();
    passengers.push_back({{"object", engine::scene_io::PathOf(rider->gameObject())},
                          {"shown", rider->gameObject().activeInHierarchy()},
                          {"walking", walker && walker->enabled()},
                          {"status", static_cast<int>(rider->passengerCarStatus)},
                          {"gettingOnCar", rider->gettingOnCar},
                          {"getoutofcar", rider->getoutofcar},
                          {"position", engine::Json::array({at.x, at.y, at.z})}});
  }
  report["passengers"] = passengers;
  const PhoneRinger* ringer = PhoneRinger::Current();
  report["phoneHolds"] = PathOrNone(ringer && ringer->Temp ? &ringer->Temp->gameObject() : nullptr);
  return report.dump(2);
}

}  // namespace runner
