#pragma once
// The visible and solid parts of a road map, as child objects of `parent`: unit meshes
// scaled by their transforms, static box and sphere colliders, and lights for the night.
#include "gameplay/world/road_map.h"
#include "platform/transform.h"

namespace world {

struct WorldBuildCounts {
  int objects = 0;
  int colliders = 0;
  int lights = 0;
};

WorldBuildCounts BuildWorldObjects(const RoadMap& map, engine::Transform& parent, bool night);

}  // namespace world
