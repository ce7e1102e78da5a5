#pragma once
// Plays the running level as a player would, one frame of decisions at a time, with the
// player's own inputs only, all through the backend seam: keys to walk, the pad to get in and
// drive, button presses for the phone and the outcome panels. It reads what a player sees:
// the level's current objective, its zones and marks, the panels on screen, the traffic.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/driving.h"
#include "autopilot/lot_paths.h"
#include "autopilot/route.h"
#include "platform/input.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/car_parts.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/object.h"
#include "runner/session.h"

namespace autopilot {

enum class Outcome { Playing, Won, Lost, GaveUp, NoLevel };

// Where the running level's passengers stand who wait to be picked up.
std::vector<engine::Vec3> WaitingPassengers();
const char* OutcomeName(Outcome outcome);

class LevelPlayer {
 public:
  LevelPlayer(runner::Session& session, RoutePlanner& planner, int level);

  // Decides this frame's inputs and queues them on the feed; they reach the game at the next
  // frame. Returns Playing until the level is decided.
  Outcome Step();

  // Presses the outcome panel's next-level control; false when it is not shown.
  bool PressNext();

  int level() const { return level_; }
  float timeLeft() const { return timeLeft_; }
  // The level's countdown (0 when it has none) and the seconds from its start until its last
  // objective was done (0 until then).
  int32_t countdown() const { return countdown_; }
  // Obstacle bumps so far in the level.
  int bumps() const;
  double playSeconds() const { return playSeconds_; }
  const std::string& note() const { return note_; }
  // Where the car was left, for a level not won: how far from which objective.
  std::string Whereabouts() const;

 private:
  void Press(const engine::GameObject& button);
  void Keys(bool forward, bool left, bool right);
  void Walk();
  void DriveToObjective();
  void Hold();
  bool AnswerPhone();
  // Scene searches are costly in a built city: the player's car and the traffic are looked
  // up twice a second and read through references in between.
  void RefreshLookups();
  vehicles::VehicleControl* PlayersCar() const { return car_.get(); }
  // Parking lot zones (level_player_lot.cpp): a path into the bay along its axis, after backing
  // out of the bay the car stands in; false where the zone is not in a lot or no path clears.
  bool PlanInLot(const vehicles::VehicleControl& car, const engine::Vec3& stop, const engine::Vec3& axis);
  // This frame's input along the lot path: backing out first, then forward into the bay.
  vehicles::DriveInput DriveInLot(const CarState& state);

  runner::Session& session_;
  RoutePlanner& planner_;
  int level_;
  long frames_ = 0;
  long lastPress_ = -1000;
  long lastGetIn_ = -1000;
  float timeLeft_ = 0;
  float giveUpSeconds_ = 0;
  int32_t countdown_ = 0;
  long startFrame_ = -1;
  double playSeconds_ = 0;
  std::string note_;
  bool keyForward_ = false, keyLeft_ = false, keyRight_ = false;
  // The objective being driven to, and its route.
  engine::Ref<engine::GameObject> objective_;
  std::vector<engine::Vec3> route_;
  size_t waypoint_ = 0;
  engine::Vec3 lastCar_{0, 0, 0};
  long lookedUp_ = -1000;
  // Against a kerb, a cone or a wall: back off the other way, then plan again.
  long stuckFrames_ = 0;
  long recoverFrames_ = 0;
  vehicles::DriveInput recovery_;
  engine::Ref<vehicles::VehicleControl> car_;
  std::vector<engine::Ref<vehicles::AIVehicle>> traffic_;
  std::vector<engine::Ref<vehicles::CarParts>> cars_;
  bool drove_ = false;
  // The lot path being driven, how far along its back-out, and whether the car stands in a bay
  // it parked in (so the next path may start by backing out).
  std::optional<LotPath> lotPath_;
  Pose lotStart_;
  size_t lotBackOut_ = 0;
  bool parkedInLot_ = false;
  bool lotHeld_ = false;  // the zone held the car since the path was planned: it is done
  long lotArrived_ = -1;
  DriveTuning tuning_;
};

}  // namespace autopilot
