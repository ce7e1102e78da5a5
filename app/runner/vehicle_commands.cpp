// Driving from scripts: held drive input, getting in and out, and a report of every body.
#include <spdlog/fmt/fmt.h>

#include <string>

#include "engine/core/scene_io.h"
#include "packs/vehicles/input_controller.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "runner/command_table.h"
#include "runner/numbers.h"
#include "runner/session.h"

namespace runner {

namespace {
bool ParseValue(const std::string& text, float low, float high, float& out, std::string& error) {
  double value = 0;
  if (!ParseNumberIn(text, low, high, value)) {
    error = fmt::format("\"{}\" is not a number from {} to {}", text, low, high);
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

vehicles::InputController* Controls(std::string& error) {
  vehicles::InputController* controls = vehicles::InputController::instance.get();
  if (!controls) error = "no input controller in this scene";
  return controls;
}

engine::Json Triple(const engine::Vec3& v) { return engine::Json::array({v.x, v.y, v.z}); }
}  // namespace

// drive THROTTLE STEER [BRAKE] [HANDBRAKE]: held until the next drive command.
bool DriveCommand(Session& session, const Args& args, std::string& error) {
  float throttle = 0, steer = 0, brake = 0, handbrake = 0;
  if (!ParseValue(args[0], -1, 1, throttle, error) || !ParseValue(args[1], -1, 1, steer, error)) return false;
  if (args.size() > 2 && !ParseValue(args[2], 0, 1, brake, error)) return false;
  if (args.size() > 3 && !ParseValue(args[3], 0, 1, handbrake, error)) return false;
  if (!Controls(error)) return false;
  session.pad().QueueDrive(session.backend(), {throttle, steer, brake, handbrake >= 0.5f});
  session.engine().PollEvents();
  return true;
}

// Get in and out press the pad's button, which does the one that applies.
bool GetInCommand(Session& session, const Args&, std::string& error) {
  if (!Controls(error)) return false;
  if (!vehicles::InputController::isDriving) {
    session.pad().QueueGetInOrOut(session.backend());
    session.engine().PollEvents();
  }
  return true;
}

bool GetOutCommand(Session& session, const Args&, std::string& error) {
  if (!Controls(error)) return false;
  if (vehicles::InputController::isDriving) {
    session.pad().QueueGetInOrOut(session.backend());
    session.engine().PollEvents();
  }
  return true;
}

// Position, heading and velocity of every rigid body, and whether the player drives.
std::string BodiesReport(Session& session) {
  engine::Json bodies = engine::Json::array();
  for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
    bodies.push_back({{"object", engine::scene_io::PathOf(body->gameObject())},
                      {"position", Triple(body->position())},
                      {"yaw", body->yaw()},
                      {"velocity", Triple(body->velocity())},
                      {"isKinematic", body->isKinematic()}});
  }
  (void)session;
  return engine::Json{{"driving", vehicles::InputController::isDriving}, {"bodies", bodies}}.dump(2);
}

}  // namespace runner
