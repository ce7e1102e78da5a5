#pragma once
// Traffic on a road network's lane graph. Each car is a copy of `carTemplate` driven by the
// pack's AI-vehicle component: the system hands it the lane ahead, picks its turns, and lets
// it into a junction only while no other car is inside and the player's car is neither there
// nor about to arrive, so two cars never cross through each other. Lanes a level has put
// obstacles on are closed to it. The driver keeps its lane and its gap (the sensor ray) by itself. Cars start, and
// reappear when stuck, out of the player's sight; the same seed gives the same traffic.
#include <cstdint>
#include <vector>

#include "gameplay/world/road_network.h"
#include "packs/vehicles/ai_vehicle.h"
#include "platform/assets.h"
#include "platform/behaviour.h"

namespace world {

class TrafficSystem : public engine::Behaviour {
 public:
  engine::Ref<RoadNetwork> network;
  engine::Prefab carTemplate;
  int32_t density = 8;  // cars kept on the road
  int32_t seed = 1;
  float cruiseSpeed = 9;    // metres per second
  bool headlights = false;  // switch the cars' lights on (night)
  float clearance = 45;     // cars appear and vanish no closer than this to the player

  void Start() override;
  void FixedUpdate() override;

  int CarCount() const { return static_cast<int>(cars_.size()); }
  // The car holding a junction (node index), or -1.
  int JunctionHolder(int node) const;
  std::vector<engine::GameObject*> Cars() const;

 private:
  struct Car {
    engine::Ref<vehicles::AIVehicle> driver;
    int lane = -1;      // lane edge the car drives or heads for
    int junction = -1;  // junction it holds, or -1
    engine::Vec3 laneStart{0, 0, 0};
    float stuckFor = 0;
    float sideRays = 0;  // the driver's own sensorHalfWidth, off while in a junction
  };

  uint64_t NextRandom();
  int RandomBelow(int bound);
  engine::Vec3 PlayerPosition();
  // No car but `except` (an index into cars_) within `radius` of the position.
  bool SpotIsFree(const engine::Vec3& position, float radius, int except = -1) const;
  bool PlaceCar(Car& car, bool visibleOk);
  void Plan(size_t index);
  bool PlayerAtJunction(int node) const;
  // The lane a turn (an edge through a junction) leads onto, or -1.
  int ExitLane(int turn) const;
  void CloseBlockedLanes();
  bool Closed(int edge) const;
  void Release(Car& car);
  engine::GameObject* MakeCar();

  std::vector<Car> cars_;
  std::vector<int> holders_;                // per map node: index into cars_, or -1
  std::vector<bool> closed_;                // per lane-graph edge: obstacles on it, no traffic
  std::vector<int> turns_;                  // Plan's list of open turns; keeps its capacity
  engine::Ref<engine::GameObject> player_;  // the player's car, else the character
  float playerLookup_ = 0;                  // seconds until the next search for it
  engine::Vec3 playerAt_{1e6f, 0, 1e6f};    // where it was at this step
  engine::Vec3 playerVelocity_{0, 0, 0};    // on the ground, from the last step
  uint64_t state_ = 0;
  bool started_ = false;
};

}  // namespace world
