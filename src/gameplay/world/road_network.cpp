#include "gameplay/world/road_network.h"

#include <spdlog/fmt/fmt.h>

#include <map>
#include <memory>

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

namespace {

// Lane graphs built in this run, by the map read they were built from (held here too, so its
// address stays its own): a map read again unchanged is the same object and has the same lanes.
std::shared_ptr<const LaneGraph> LanesOf(const std::shared_ptr<const RoadMap>& map) {
  using Built = std::pair<std::shared_ptr<const RoadMap>, std::shared_ptr<const LaneGraph>>;
  static std::map<const RoadMap*, Built> built;
  // A map no one else holds any more (its file changed, its networks are gone) goes.
  std::erase_if(built, [](const auto& entry) { return entry.second.first.use_count() == 1; });
  auto found = built.find(map.get());
  if (found == built.end()) {
    found = built.emplace(map.get(), Built{map, std::make_shared<const LaneGraph>(LaneGraph::Build(*map))}).first;
  }
  return found->second.second;
}

}  // namespace

const LaneGraph& RoadNetwork::lanes() const {
  static const LaneGraph kNone;  // before a build, or when the map could not be read
  return lanes_ ? *lanes_ : kNone;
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
  lanes_ = LanesOf(roadMap_);
  const WorldBuildCounts counts = BuildWorldObjects(*roadMap_, transform(), night);
  engine::log::Info(fmt::format("world \"{}\": {} objects, {} colliders, {} lights, {} lanes", map, counts.objects,
                                counts.colliders, counts.lights, lanes_->laneEdges().size()));
}

}  // namespace world
