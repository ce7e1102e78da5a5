#pragma once
// Who drives a car. At AI it follows its route (or, without one, its waypoint loop) at a
// steady speed, keeps its lane and slows, then stops, behind whatever is ahead; at Player it
// takes the input controller's driving input; empty cars hold still.
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace vehicles {

class VehicleControl;

enum class VehicleStatus { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };

class AIVehicle : public engine::Behaviour {
 public:
  VehicleStatus vehicleStatus = VehicleStatus::EmptyOff;
  std::vector<engine::Ref<engine::Transform>> waypoints;  // a loop, in driving order
  int currentWaypoint = 0;
  float cruiseSpeed = 8;
  float waypointRadius = 3;
  float laneOffset = 0;     // to the right of the waypoint line
  float sensorLength = 14;  // looks this far ahead for obstacles
  float stopDistance = 4;   // gap kept to the obstacle ahead
  bool sensorIgnoresStatic = false;  // brake for moving things only, not walls and posts
  float sensorHalfWidth = 0.9f;      // side rays this far left and right of the middle one (0: none)
  // A route of points, driven in order and dropped once reached; while it holds points the
  // waypoint loop is not used. With holdAtEnd the car comes to a stop at the last point.
  std::vector<engine::Vec3> route;
  bool holdAtEnd = false;

  VehicleControl* control() const;
  // Distance to the obstacle ahead, or a negative value when the road is clear.
  float ObstacleAhead() const;
  // What the driver goes by: the ray every third step, and on the steps between the last
  // reading less the distance driven since (an obstacle is then seen two steps late at most).
  float SensedObstacle(float forwardSpeed);

  void OnEnable() override {
    sensing_ = false;
    heading_.reset();
    legStart_.reset();
  }
  void FixedUpdate() override;

 private:
  void DriveWaypoints(VehicleControl& control);
  void DriveRoute(VehicleControl& control);
  void SteerToward(VehicleControl& control, engine::Vec3 toTarget, float desired);
  // Where a car on its route steers for.
  engine::Vec3 RouteAim(const engine::Vec3& position, float speed) const;
  // Distance along `forward` from `origin` to the first thing the sensor heeds.
  float RayAhead(engine::Vec3 origin, const engine::Vec3& forward) const;
  // Looked up once and kept: FixedUpdate runs for every car on every step.
  mutable engine::Ref<VehicleControl> control_;
  mutable engine::Physics::RayArea sensorArea_;  // the ground ahead, searched once per reading
  std::vector<engine::Transform*> resolvedWaypoints_;  // the live waypoints, as last resolved
  std::vector<engine::Handle> resolvedHandles_;        // the loop they were resolved from
  uint64_t resolvedAt_ = 0;                             // DestroyedObjectCount() then
  bool sensing_ = false;                               // a reading of this drive exists
  float lastObstacle_ = -1;
  int stepsToSense_ = 0;  // steps until the next ray
  std::optional<engine::Vec3> legStart_;  // the route point reached last
  std::optional<engine::Vec3> heading_;  // toward the point steered for, on the ground; the sensor looks along it
};

}  // namespace vehicles
