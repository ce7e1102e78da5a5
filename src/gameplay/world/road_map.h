#pragma once
// One environment's street plan, read from assets/maps/NAME.json: intersections and the roads
// between them (lane counts and widths, sidewalks), crossings, building blocks, paved lots
// with their parking bays, and props. The mesh builder, the static colliders, the lane graph
// (traffic and routing) and the validator all read this one model.
//
// Bad items (a road to an unknown node, overlapping blocks, a bay off its lot) are reported
// with the file and the item and left out; the rest of the map still loads.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/math.h"

namespace world {

struct MapNode {
  std::string id;
  engine::Vec2 at{0, 0};  // ground-plane x, z
};

struct MapRoad {
  std::string id;
  int from = -1;  // node indexes
  int to = -1;
  int lanes = 1;  // per direction; traffic drives on the right
  float laneWidth = 3.5f;
  float sidewalk = 3.0f;  // width on each side, 0 for none
};

struct MapCrossing {
  int road = -1;
  float at = 0.5f;  // share of the road's length from its `from` end
};

struct MapBlock {
  std::string id;
  engine::Vec2 min{0, 0};
  engine::Vec2 max{0, 0};
  int minFloors = 2;
  int maxFloors = 6;
  std::string palette;  // colour family of its buildings
};

struct MapLot {
  std::string id;
  engine::Vec2 min{0, 0};
  engine::Vec2 max{0, 0};
};

struct MapBay {
  std::string id;
  int lot = -1;
  engine::Vec2 at{0, 0};          // centre
  float heading = 0;              // degrees; the direction a car faces when parked nose in
  engine::Vec2 size{2.8f, 5.5f};  // width, length
};

struct MapProp {
  std::string kind;  // "streetlight", "tree", "cone", "parked_car", "bench"
  engine::Vec2 at{0, 0};
  float heading = 0;
};

struct RoadMap {
  std::string name;
  std::string file;  // for messages
  float defaultLaneWidth = 3.5f;
  float defaultSidewalk = 3.0f;
  std::vector<MapNode> nodes;
  std::vector<MapRoad> roads;
  std::vector<MapCrossing> crossings;
  std::vector<MapBlock> blocks;
  std::vector<MapLot> lots;
  std::vector<MapBay> bays;
  std::vector<MapProp> props;

  int FindNode(std::string_view id) const;
  int FindRoad(std::string_view id) const;
  int FindLot(std::string_view id) const;
  int FindBay(std::string_view id) const;

  // Half the paved width of a road, and the half size of the square paved at a node.
  float RoadHalfWidth(const MapRoad& road) const;
  float JunctionHalfSize(int node) const;
  // Roads that end at the node.
  std::vector<int> RoadsAt(int node) const;
  // True on a road's carriageway, a junction or a lot.
  bool OnPavement(engine::Vec2 point, float margin = 0) const;
};

struct MapFault {
  std::string item;     // "roads[3] \"A1-B1\""
  std::string problem;  // what is wrong, and that the item was skipped
};

// Reads a map from text. Faults go to `faults`; the map holds every good item.
RoadMap ParseRoadMap(const engine::Json& document, const std::string& file, std::vector<MapFault>& faults);
// Reads assets/maps/NAME.json; nullopt (and a fault) when the file is missing or not JSON.
std::optional<RoadMap> ReadRoadMap(const std::string& name, std::vector<MapFault>& faults);
// The same, shared with the run's cache of read maps instead of copied (none on failure):
// every gameplay scene load builds its city from one.
std::shared_ptr<const RoadMap> ReadSharedRoadMap(const std::string& name, std::vector<MapFault>& faults);
// The path of a map's file, for messages.
std::string MapPath(const std::string& name);
// A map name is a plain name (letters, digits, '_', '-'), so data cannot reach outside assets/.
bool IsPlainMapName(std::string_view name);

}  // namespace world
