#include "autopilot/level_player.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <glm/geometric.hpp>

#include "autopilot/ground.h"
#include "autopilot/yielding.h"
#include "engine/core/scene_io.h"
#include "gameplay/car_markers.h"
#include "gameplay/game_objects.h"
#include "gameplay/hazards.h"
#include "gameplay/passenger.h"
#include "gameplay/passenger_companion.h"
#include "presentation/game_tutorial.h"
#include "gameplay/krt_game_controller.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/car_parts.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/vehicle_control.h"
#include "packs/vehicles/walking_character.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/game_manager.h"

namespace autopilot {

namespace {
constexpr long kPressGapFrames = 30;  // a player does not hammer a button
constexpr float kNotTimedGiveUp = 240;
constexpr float kGiveUpMargin = 30;
constexpr float kEntryDistance = 12.0f;  // a straight run into a zone, long enough to line up
constexpr float kLineUpDistance = 8.0f;     // straight before the first cone of a lane
constexpr float kObstacleHit = 1.6f;        // half a car's width, half a cone's, and a little
constexpr float kObstacleClearance = 2.6f;  // how far aside a detour passes

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

KRT_GameController* Controller(int level) {
  KRT_GameController* controller = KRT_GameController::instance.get();
  return controller && controller->currentLevel == level ? controller : nullptr;
}

// The first shown, interactable button at or under `root`.
const engine::GameObject* ShownButton(const engine::GameObject& root) {
  if (!root.activeInHierarchy()) return nullptr;
  if (const auto* button = root.GetComponent<engine::Button>(); button && button->interactable) return &root;
  for (const engine::Transform* child : root.transform().children()) {
    if (const engine::GameObject* found = ShownButton(child->gameObject())) return found;
  }
  return nullptr;
}

// The object tagged `tag` at or under `root`, shown.
engine::GameObject* Tagged(engine::GameObject& root, std::string_view tag) {
  if (!root.activeInHierarchy()) return nullptr;
  if (root.tag() == tag) return &root;
  for (engine::Transform* child : root.transform().children()) {
    if (engine::GameObject* found = Tagged(child->gameObject(), tag)) return found;
  }
  return nullptr;
}

// The traffic as a player sees it: where each car is, which way it faces, how it moves.
std::vector<OtherCar> SeenTraffic(const std::vector<engine::Ref<vehicles::AIVehicle>>& traffic) {
  std::vector<OtherCar> seen;
  for (const auto& ref : traffic) {
    const vehicles::AIVehicle* other = ref.get();
    if (!other || !other->gameObject().activeInHierarchy() || other->vehicleStatus != vehicles::VehicleStatus::AI) continue;
    const vehicles::VehicleControl* driven = other->control();
    const engine::Rigidbody* body = driven ? driven->body() : nullptr;
    seen.push_back({other->transform().position(), other->transform().forward(),
                    body ? body->velocity() : engine::Vec3{0, 0, 0}});
  }
  return seen;
}

std::vector<engine::Vec3> ObstaclePositions() {
  std::vector<engine::Vec3> positions;
  for (const gameOver* obstacle : engine::FindObjectsOfType<gameOver>()) positions.push_back(obstacle->transform().position());
  return positions;
}

}  // namespace

// Shown, not sent to a handle yet (the pick-up gives each rider one when its meter fills), not
// boarding. Once the first ride is over (its pick-up and drop-off done), its riders stand where
// they were dropped and wait for no one.
std::vector<engine::Vec3> WaitingPassengers() {
  std::vector<engine::Vec3> waiting;
  const GameObjects* registry = GameObjects::Instance.get();
  if (!registry) return waiting;
  for (const auto* list : {&registry->passengers, &registry->SecondPickPassengers}) {
    if (list == &registry->passengers && registry->ParkingCounter >= 2) continue;
    for (const auto& rider : *list) {
      if (!rider || !rider->activeInHierarchy()) continue;
      const auto* walker = rider->GetComponent<Passenger>();
      const auto* boarding = rider->GetComponent<PassengerCompanion>();
      if ((walker && walker->Target) || (boarding && boarding->gettingOnCar)) continue;
      waiting.push_back(rider->transform().position());
    }
  }
  return waiting;
}

namespace {

// For a car stopped at `stop` facing +axis, how much nearer its first handle is to the nearest
// waiting passenger than when it faces -axis (positive: +axis is better); none without both.
std::optional<float> HandleGap(const vehicles::VehicleControl& car, const engine::Vec3& stop, const engine::Vec3& axis) {
  const auto* seat = car.GetComponent<CarComponentsForPassenger>();
  const std::vector<engine::Vec3> waiting = WaitingPassengers();
  if (!seat || !seat->handleTrigger || waiting.empty()) return std::nullopt;
  const engine::Transform& body = car.transform();
  const engine::Vec3 gap = Flat(seat->handleTrigger->position() - body.position());
  const engine::Vec3 forward = glm::normalize(Flat(body.forward()));
  const engine::Vec3 right{forward.z, 0, -forward.x};
  const float side = glm::dot(gap, right), along = glm::dot(gap, forward);
  const auto nearest = [&](const engine::Vec3& heading) {
    const engine::Vec3 handle = stop + engine::Vec3{heading.z, 0, -heading.x} * side + heading * along;
    float best = 1e9f;
    for (const engine::Vec3& rider : waiting) best = std::min(best, glm::length(Flat(rider - handle)));
    return best;
  };
  return nearest(-axis) - nearest(axis);
}
}  // namespace

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Playing: return "playing";
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::GaveUp: return "gave up";
    case Outcome::NoLevel: return "no level";
  }
  return "?";
}

LevelPlayer::LevelPlayer(runner::Session& session, RoutePlanner& planner, int level)
    : session_(session), planner_(planner), level_(level) {}

void LevelPlayer::Press(const engine::GameObject& button) {
  session_.backend().QueueButtonPress(engine::scene_io::PathOf(button));
  lastPress_ = frames_;
}

void LevelPlayer::Keys(bool forward, bool left, bool right) {
  auto key = [&](bool& held, bool wanted, engine::KeyCode code) {
    if (held == wanted) return;
    held = wanted;
    session_.backend().QueueKey(code, wanted);
  };
  key(keyForward_, forward, engine::KeyCode::W);
  key(keyLeft_, left, engine::KeyCode::A);
  key(keyRight_, right, engine::KeyCode::D);
}

void LevelPlayer::RefreshLookups() {
  const vehicles::VehicleControl* car = car_.get();
  const auto* driver = car ? car->GetComponent<vehicles::AIVehicle>() : nullptr;
  const bool carStillOurs = driver && driver->vehicleStatus == vehicles::VehicleStatus::Player;
  if (carStillOurs && frames_ - lookedUp_ < 30) return;
  if (!carStillOurs && frames_ - lookedUp_ < 5) return;  // on foot, getting in: look often
  lookedUp_ = frames_;
  car_ = nullptr;
  traffic_.clear();
  for (vehicles::AIVehicle* other : engine::FindObjectsOfType<vehicles::AIVehicle>()) {
    if (other->vehicleStatus == vehicles::VehicleStatus::Player && !car_) car_ = other->control();
    if (other->vehicleStatus == vehicles::VehicleStatus::AI) traffic_.push_back(other);
  }
  cars_.clear();
  if (!car_) {
    for (vehicles::CarParts* parts : engine::FindObjectsOfType<vehicles::CarParts>()) cars_.push_back(parts);
  }
}

Outcome LevelPlayer::Step() {
  ++frames_;
  RefreshLookups();
  const float frameTime = session_.options().frameTime;
  KRT_GameController* controller = Controller(level_);
  if (!controller) {
    // The scene may still be loading (the next-level wait); a while without one is a level the
    // gameplay scene cannot run.
    if (frames_ * frameTime > 15) {
      note_ = "the gameplay scene did not start this level";
      return Outcome::NoLevel;
    }
    return Outcome::Playing;
  }
  timeLeft_ = controller->LevelTime;
  if (startFrame_ < 0 && controller->FinishCount > 0) startFrame_ = frames_;
  if (startFrame_ >= 0 && playSeconds_ == 0 && controller->ObjectivesLeft <= 0) {
    playSeconds_ = (frames_ - startFrame_) * static_cast<double>(frameTime);
  }
  const Game_Dialogues& ui = controller->Game_Elements;
  if (Shown(ui.LevelComplete) || Shown(ui.FinalComplete)) {
    Keys(false, false, false);
    session_.pad().QueueDrive(session_.backend(), {});
    return Outcome::Won;
  }
  if (Shown(ui.LevelFailed) || GameManager::Instance().GameStatus == GameManager::kLoose) {
    if (ui.GameOverText && note_.empty()) note_ = ui.GameOverText->text;
    Keys(false, false, false);
    session_.pad().QueueDrive(session_.backend(), {});
    return Outcome::Lost;
  }
  if (giveUpSeconds_ == 0 && controller->FinishCount > 0) {
    const size_t index = static_cast<size_t>(level_ - 1);
    const bool timed = index < controller->Levels.size() && controller->Levels[index].isTimeBased;
    giveUpSeconds_ = frames_ * frameTime + (timed ? controller->LevelTime + kGiveUpMargin : kNotTimedGiveUp);
    countdown_ = timed ? LevelTimeInSeconds(controller->Levels[index]) : 0;
  }
  if (frames_ * frameTime > (giveUpSeconds_ > 0 ? giveUpSeconds_ : kNotTimedGiveUp)) {
    note_ = "the level was still running";
    return Outcome::GaveUp;
  }
  if (AnswerPhone()) return Outcome::Playing;
  // On foot until a car answers the player (a parking level hands it over at the start).
  if (!PlayersCar()) {
    if (vehicles::WalkingCharacterController::instance) Walk();
    return Outcome::Playing;
  }
  DriveToObjective();
  return Outcome::Playing;
}

bool LevelPlayer::AnswerPhone() {
  KRT_GameController* controller = Controller(level_);
  if (!controller || !Shown(controller->Game_Elements.Mobile)) return false;
  Hold();
  if (frames_ - lastPress_ < kPressGapFrames) return true;
  for (const auto& accept : {controller->Game_Elements.AcceptButton, controller->Game_Elements.AcceptButton1}) {
    if (!accept) continue;
    if (const engine::GameObject* button = ShownButton(*accept)) {
      Press(*button);
      break;
    }
  }
  return true;
}

void LevelPlayer::Hold() {
  Keys(false, false, false);
  vehicles::DriveInput input;
  input.brake = 1;
  session_.pad().QueueDrive(session_.backend(), input);
}

void LevelPlayer::Walk() {
  vehicles::WalkingCharacterController* walker = vehicles::WalkingCharacterController::instance.get();
  if (walker->phase() != vehicles::CarEntryPhase::None) {
    Keys(false, false, false);  // getting in: hands off
    return;
  }
  engine::GameObject& character = walker->character ? *walker->character : walker->gameObject();
  if (!character.activeInHierarchy()) return;
  if (walker->NearestCar()) {
    Keys(false, false, false);
    if (frames_ - lastGetIn_ >= kPressGapFrames) {
      session_.pad().QueueGetInOrOut(session_.backend());
      lastGetIn_ = frames_;
    }
    return;
  }
  // Walk to the nearest free car's door.
  const engine::Vec3 from = character.transform().position();
  const vehicles::CarParts* best = nullptr;
  float bestDistance = 1e9f;
  for (const auto& ref : cars_) {
    const vehicles::CarParts* car = ref.get();
    if (!car) continue;
    const auto* driver = car->GetComponent<vehicles::AIVehicle>();
    if (driver && driver->vehicleStatus == vehicles::VehicleStatus::AI) continue;
    const engine::Vec3 door = car->driverDoor ? car->driverDoor->position() : car->transform().position();
    const float distance = glm::length(Flat(door - from));
    if (distance < bestDistance) {
      best = car;
      bestDistance = distance;
    }
  }
  if (!best) {
    Keys(false, false, false);
    return;
  }
  const engine::Vec3 door = best->driverDoor ? best->driverDoor->position() : best->transform().position();
  const engine::Vec3 to = Flat(door - from);
  const engine::Vec3 forward = Flat(character.transform().forward());
  const float error = std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z);
  float degrees = error * 57.29578f;
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  Keys(std::abs(degrees) < 45, degrees < -8, degrees > 8);
}

void LevelPlayer::DriveToObjective() {
  Keys(false, false, false);
  vehicles::VehicleControl* car = PlayersCar();
  KRT_GameController* controller = Controller(level_);
  if (!car || !controller) return;
  const engine::Rigidbody* body = car->body();
  if (body && body->isKinematic()) {
    // Held by the game (a zone completing, passengers boarding, the phone): wait.
    session_.pad().QueueDrive(session_.backend(), {});
    if (lotPath_) parkedInLot_ = lotHeld_ = true;  // in the bay: the way on starts by backing out
    return;
  }
  const size_t levelIndex = static_cast<size_t>(level_ - 1);
  const int finish = controller->FinishCount;
  engine::GameObject* point = nullptr;
  if (levelIndex < controller->Levels.size() && finish >= 1 &&
      static_cast<size_t>(finish) <= controller->Levels[levelIndex].Objectives.size()) {
    point = controller->Levels[levelIndex].Objectives[static_cast<size_t>(finish - 1)].FinishPoint.get();
  }
  if (!point) {
    Hold();
    return;
  }
  // Tips to read: acknowledge each one as it shows, standing still.
  if (const auto* tutorial = point->GetComponent<GameTutorial>()) {
    Hold();
    if (frames_ - lastPress_ >= kPressGapFrames) {
      for (const auto& step : tutorial->Instruction) {
        if (!Shown(step)) continue;
        if (const engine::GameObject* ok = ShownButton(*step)) {
          Press(*ok);
          break;
        }
      }
    }
    return;
  }
  // A ride zone: stop where the car covers the zone and touches its precise-stop mark, coming
  // in straight along the zone's axis. Anything else: stop on it.
  engine::GameObject* zone = Tagged(*point, "Parking");
  engine::GameObject* mark = Tagged(*point, "FixParking");
  if (objective_.get() != point) {
    objective_ = point;
    const engine::Vec3 from = car->transform().position();
    planner_.Avoid(ObstaclePositions());
    if (zone) {
      const engine::Vec3 centre = zone->transform().position();
      engine::Vec3 axis = Flat(mark ? mark->transform().position() - centre : engine::Vec3{0, 0, 0});
      const float reach = glm::length(axis);
      axis = reach > 0.1f ? axis / reach : glm::normalize(Flat(zone->transform().forward()));
      const auto* body = car->GetComponent<engine::BoxCollider>();
      const float half = body ? body->size.z * 0.5f : 2.2f;
      const engine::Vec3 stop = centre + axis * std::max(0.0f, reach - half + 0.4f);
      // Come in along the axis: from the side away from the mark (a bay's stop line is at its
      // far end, a kerbside zone's ahead in the driving direction), or from the car's side of
      // a zone whose mark is its middle.
      // The run starts clear of obstacles, so a zone at the end of a cone lane is entered
      // down the lane.
      const std::vector<engine::Vec3> obstacles = ObstaclePositions();
      const auto clearRun = [&](float direction) {
        float distance = kEntryDistance;
        for (const engine::Vec3& cone : obstacles) {
          const engine::Vec3 gap = Flat(cone - stop);
          const float at = glm::dot(gap, axis) * direction;
          const float side = glm::length(gap - axis * glm::dot(gap, axis));
          if (at > 0 && at < 30 && side < 4) distance = std::max(distance, at + kLineUpDistance);
        }
        return stop + axis * (distance * direction);
      };
      const engine::Vec3 ahead = clearRun(1);
      const engine::Vec3 behind = clearRun(-1);
      // Passengers to pick up board by the car's handle: face the way that brings it to them.
      bool fromAhead = reach <= 0.1f && glm::length(Flat(ahead - from)) < glm::length(Flat(behind - from));
      if (const auto handleGap = HandleGap(*car, stop, axis)) fromAhead = *handleGap < 0;
      const engine::Vec3 entry = fromAhead ? ahead : behind;
      route_ = planner_.Plan(from, car->transform().forward(), &entry, stop);
      // In a parking lot: a path into the bay that keeps clear of what is parked around it.
      PlanInLot(*car, stop, axis);
    } else {
      lotPath_.reset();
      route_ = planner_.Plan(from, car->transform().forward(), nullptr, point->transform().position());
    }
    if (!lotPath_) {
      const std::vector<engine::Vec3> obstacles = ObstaclePositions();
      AvoidObstacles(route_, from, obstacles, kObstacleHit, kObstacleClearance);
      route_.insert(route_.begin(), from);  // the first leg starts where the car is
    }
    waypoint_ = 0;
  }
  lastCar_ = car->transform().position();
  drove_ = true;
  CarState state;
  state.position = car->transform().position();
  state.forward = car->transform().forward();
  state.speed = car->ForwardSpeed();
  state.maxSteerAngle = car->maxSteerAngle;
  state.wheelBase = car->wheelBase;
  if (recoverFrames_ > 0) {
    --recoverFrames_;
    session_.pad().QueueDrive(session_.backend(), recovery_);
    return;
  }
  if (lotPath_) {
    const vehicles::DriveInput input = DriveInLot(state);
    const bool pushing = std::abs(input.throttle) > 0.3f && input.brake == 0;
    stuckFrames_ = pushing && std::abs(state.speed) < 0.3f ? stuckFrames_ + 1 : 0;
    if (stuckFrames_ > 120) {
      // Against something the path did not foresee: back away from it along the car's axis
      // and plan again from there.
      stuckFrames_ = 0;
      parkedInLot_ = true;
      objective_ = nullptr;
    }
    session_.pad().QueueDrive(session_.backend(), input);
    return;
  }
  const std::vector<OtherCar> seen = SeenTraffic(traffic_);
  const Aim aim = AimPoint(state, route_, waypoint_, tuning_);
  const std::vector<engine::Vec3> ahead = PathAhead(state.position, aim.point, route_, aim.next, 45);
  const DriveCommand command = Drive(state, route_, waypoint_, tuning_, TrafficSpeedLimit(ahead, seen, tuning_.cruise));
  waypoint_ = command.waypoint;
  const bool pushing = std::abs(command.input.throttle) > 0.3f && command.input.brake == 0;
  stuckFrames_ = pushing && std::abs(state.speed) < 0.3f ? stuckFrames_ + 1 : 0;
  // Backing off a kerb is put off while a car stands close behind.
  const bool backing = command.input.throttle > 0;
  if (stuckFrames_ > 150 && !(backing && TrafficBehind(state.position, state.forward, seen, 4))) {
    stuckFrames_ = 0;
    recoverFrames_ = 70;
    recovery_ = {};
    recovery_.throttle = command.input.throttle > 0 ? -0.7f : 0.7f;
    recovery_.steer = -command.input.steer;
  }
  session_.pad().QueueDrive(session_.backend(), command.input);
}

int LevelPlayer::bumps() const {
  // The count is class-wide and only the obstacles reset it: a level without any has none.
  return Controller(level_) && !engine::FindObjectsOfType<gameOver>().empty() ? gameOver::Count : 0;
}

std::string LevelPlayer::Whereabouts() const {
  if (!drove_) return "never drove";
  if (!objective_ || route_.empty()) return "no objective to drive to";
  std::string zone;
  if (const GameObjects* registry = GameObjects::Instance.get()) {
    zone = fmt::format("; mark {}, meter {:.2f}", registry->isFixParking ? "touched" : "not touched",
                       registry->ParkingFill ? registry->ParkingFill->fillAmount() : 0.0f);
  }
  return fmt::format("car {:.1f} m from {} (route of {} points){}", glm::length(Flat(route_.back() - lastCar_)),
                     engine::scene_io::PathOf(*objective_), route_.size(), zone);
}

bool LevelPlayer::PressNext() {
  KRT_GameController* controller = Controller(level_);
  if (!controller) return false;
  for (const auto& panel : {controller->Game_Elements.LevelComplete, controller->Game_Elements.FinalComplete}) {
    if (!Shown(panel)) continue;
    if (engine::Transform* next = panel->transform().Find("Next")) {
      if (const engine::GameObject* button = ShownButton(next->gameObject())) {
        Press(*button);
        return true;
      }
    }
  }
  return false;
}

}  // namespace autopilot
