#pragma once
// Builds an environment from its road map when the environment is first shown: the meshes
// (roads with markings, sidewalks, crossings, lots and bays, buildings of varied heights and
// colours, props), the static colliders (buildings, props), and the lane graph that traffic
// and routing drive on. The same map gives the same world every time.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/world/lane_graph.h"
#include "gameplay/world/road_map.h"
#include "platform/behaviour.h"

namespace world {

class RoadNetwork : public engine::Behaviour {
 public:
  std::string map;     // assets/maps/NAME.json
  bool night = false;  // street lights and lit windows

  // Networks that are built and shown, in creation order.
  static std::vector<RoadNetwork*> Active();
  // The active network whose pavement holds the position, else none.
  static RoadNetwork* At(const engine::Vec3& position);

  bool built() const { return built_; }
  const RoadMap& roadMap() const;
  const LaneGraph& lanes() const;
  // A drive along the lanes, for the autopilot and the validator (see LaneGraph::Route).
  LaneRoute Route(const engine::Vec3& from, const engine::Vec3& to, engine::Vec3 heading = {0, 0, 0},
                  const std::vector<engine::Vec3>& avoid = {}) const {
    return lanes().Route(from, to, 20, heading, avoid);  // bays lie up to 20 m off the aisles
  }

  void Awake() override;
  // Builds at once (Awake does it when the environment is first shown).
  void Build();

 private:
  bool built_ = false;
  std::shared_ptr<const RoadMap> roadMap_;  // the run's read of the file, shared, not copied
  std::shared_ptr<const LaneGraph> lanes_;  // built once per read of the map in a run
};

void RegisterWorldTypes();

}  // namespace world
