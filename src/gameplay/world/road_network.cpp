#include "gameplay/world/road_network.h"

#include <spdlog/fmt/fmt.h>

#include "gameplay/world/world_meshes.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace world {

std::vector<RoadNetwork*> RoadNetwork::Active() {
  std::vector<RoadNetwork*> found;
  for (RoadNetwork* network : engine::FindObjectsOfType<RoadNetwork>()) {
    if (network->built_) found.push_back(network);
  }
  return found;
}

RoadNetwork* RoadNetwork::At(const engine::Vec3& position) {
  for (RoadNetwork* network : Active()) {
    if (network->roadMap().OnPavement({position.x, position.z}, 0.5f)) return network;
  }
  return nullptr;
}

const RoadMap& RoadNetwork::roadMap() const {
  static const RoadMap kNone;  // before a build, or when the map could not be read
  return roadMap_ ? *roadMap_ : kNone;
}

void RoadNetwork::Awake() { Build(); }

void RoadNetwork::Build() {
  if (built_) return;
  built_ = true;
  std::vector<MapFault> faults;
  std::shared_ptr<const RoadMap> loaded = ReadSharedRoadMap(map, faults);
  for (const MapFault& fault : faults) {
    engine::log::Error(fmt::format("{}: {}: {}", MapPath(map), fault.item, fault.problem));
  }
  if (!loaded) return;  // an empty world, logged above
  roadMap_ = std::move(loaded);
  lanes_ = LaneGraph::Build(*roadMap_);
  const WorldBuildCounts counts = BuildWorldObjects(*roadMap_, transform(), night);
  engine::log::Info(fmt::format("world \"{}\": {} objects, {} colliders, {} lights, {} lanes", map, counts.objects,
                                counts.colliders, counts.lights, lanes_.laneEdges().size()));
}

}  // namespace world
