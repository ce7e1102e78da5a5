/*
 * Turns a map's JSON file into a RoadMap and answers questions about its layout. ReadSharedRoadMap
 * checks the name, then returns the cached map if the file's stamp is unchanged; otherwise the
 * file is read and parsed, and the result is cached together with its faults. Parsing takes the
 * lists in a fixed order, because roads refer to nodes, crossings to roads and bays to lots, and
 * those references become indexes into the items accepted so far. An item with a fault is dropped
 * whole, so the stored indexes point at accepted items.
 */
#include "gameplay/world/road_map.h"

#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/files.h"
#include "platform/paths.h"

namespace world {

namespace {

// Reads the items of one list, reporting each bad one with its place in the file.
class ItemReader {
 public:
  ItemReader(std::vector<MapFault>& faults, std::string list) : faults_(faults), list_(std::move(list)) {}

  // Call before reading each item: it names the item for messages and forgets the last one's
  // fault. An item 0 with id A1 is labelled nodes[0] "A1"; without a text id it is just nodes[0].
  // The flag is reset before the object check, since Fault records nothing while it is false.
  void Begin(size_t index, const engine::Json& item) {
    label_ = fmt::format("{}[{}]", list_, index);
    if (item.is_object() && item.contains("id") && item["id"].is_string()) {
      label_ += fmt::format(" \"{}\"", item["id"].get<std::string>());
    }
    ok_ = true;
    if (!item.is_object()) Fault("expected an object");
  }
  bool ok() const { return ok_; }
  const std::string& label() const { return label_; }

  // After the first fault the readers below return fallbacks without looking at the item, so a
  // caller can read all fields in a row and test ok() once.
  void Fault(const std::string& problem) {
    if (ok_) faults_.push_back({label_, problem + "; skipped"});  // one line per item
    ok_ = false;
  }

  // Only a missing key gives the fallback quietly. A key that is present with null or text is a
  // fault.
  float Number(const engine::Json& item, const char* key, float fallback) {
    if (!ok_ || !item.contains(key)) return fallback;
    const engine::Json& value = item[key];
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
      Fault(fmt::format("\"{}\" must be a number", key));
      return fallback;
    }
    return value.get<float>();
  }
  int Integer(const engine::Json& item, const char* key, int fallback, int min, int max) {
    if (!ok_ || !item.contains(key)) return fallback;
    const engine::Json& value = item[key];
    // Compared as 64-bit before narrowing to int, so 4294967297 is refused and does not wrap round
    // to 1.
    if (!value.is_number_integer() || value.get<int64_t>() < min || value.get<int64_t>() > max) {
      Fault(fmt::format("\"{}\" must be a whole number from {} to {}", key, min, max));
      return fallback;
    }
    return value.get<int>();
  }
  std::string Text(const engine::Json& item, const char* key, bool required) {
    if (!ok_) return {};
    if (!item.contains(key)) {
      if (required) Fault(fmt::format("needs \"{}\"", key));
      return {};
    }
    // An empty string is a fault even where the key is optional; `required` only decides what a
    // missing key means.
    if (!item[key].is_string() || item[key].get<std::string>().empty()) {
      Fault(fmt::format("\"{}\" must be a non-empty string", key));
      return {};
    }
    return item[key].get<std::string>();
  }
  engine::Vec2 Point(const engine::Json& item, const char* key) {
    if (!ok_) return {};
    // A point has no optional form: a caller with a default must check for the key first, as the
    // bay size does.
    if (!item.contains(key)) {
      Fault(fmt::format("needs \"{}\"", key));
      return {};
    }
    const engine::Json& value = item[key];
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
      Fault(fmt::format("\"{}\" must be [x, z]", key));
      return {};
    }
    return {value[0].get<float>(), value[1].get<float>()};
  }

 private:
  // Borrowed from the caller, so the list must outlive the reader.
  std::vector<MapFault>& faults_;
  std::string list_;
  std::string label_;
  bool ok_ = true;
};

// Gives a reference into the document, or to one shared empty list, so the document must outlive
// its use. A missing list is no fault; a value of another type is reported once and read as empty.
const engine::Json& List(const engine::Json& document, const char* key, std::vector<MapFault>& faults) {
  static const engine::Json kEmpty = engine::Json::array();
  if (!document.contains(key)) return kEmpty;
  if (!document[key].is_array()) {
    faults.push_back({key, "must be a list; ignored"});
    return kEmpty;
  }
  return document[key];
}

bool Overlaps(engine::Vec2 aMin, engine::Vec2 aMax, engine::Vec2 bMin, engine::Vec2 bMax) {
  // Strict comparisons let neighbours share an edge: blocks spanning x 0 to 10 and 10 to 20 do not
  // overlap.
  return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}

// The edges count as inside, and a negative margin shrinks the rectangle.
bool Inside(engine::Vec2 p, engine::Vec2 min, engine::Vec2 max, float margin) {
  return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
}

engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
  // Yaw convention: +90 turns forward (+z) to +x.
  const float r = glm::radians(degrees);
  return {v.x * std::cos(r) + v.y * std::sin(r), -v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

namespace {
// The index of the item with that id, or -1.
template <class Item>
int IndexOf(const std::vector<Item>& items, std::string_view id) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].id == id) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

int RoadMap::FindNode(std::string_view id) const { return IndexOf(nodes, id); }
int RoadMap::FindRoad(std::string_view id) const { return IndexOf(roads, id); }
int RoadMap::FindLot(std::string_view id) const { return IndexOf(lots, id); }
int RoadMap::FindBay(std::string_view id) const { return IndexOf(bays, id); }

// Lanes are counted per direction, so one direction's width is half the road: 2 lanes of 3.5 m
// give 7 m on each side of the centre line. Sidewalks are not included.
float RoadMap::RoadHalfWidth(const MapRoad& road) const { return road.lanes * road.laneWidth; }

// The widest road at the node decides. Roads with half widths 3.5 and 6 give 6, a square 12 m
// wide; a node without roads gives 0.
float RoadMap::JunctionHalfSize(int node) const {
  float half = 0;
  for (int r : RoadsAt(node)) half = std::max(half, RoadHalfWidth(roads[r]));
  return half;
}

std::vector<int> RoadMap::RoadsAt(int node) const {
  std::vector<int> found;
  for (size_t i = 0; i < roads.size(); ++i) {
    if (roads[i].from == node || roads[i].to == node) found.push_back(static_cast<int>(i));
  }
  return found;
}

bool RoadMap::OnPavement(engine::Vec2 point, float margin) const {
  for (const MapLot& lot : lots) {
    if (Inside(point, lot.min, lot.max, margin)) return true;
  }
  for (size_t n = 0; n < nodes.size(); ++n) {
    const float half = JunctionHalfSize(static_cast<int>(n)) + margin;
    // The test for a positive half size leaves out nodes without roads at margin 0, where the bare
    // centre point would otherwise count as pavement.
    if (half > 0 && std::abs(point.x - nodes[n].at.x) <= half && std::abs(point.y - nodes[n].at.y) <= half) return true;
  }
  for (const MapRoad& road : roads) {
    const engine::Vec2 a = nodes[road.from].at;
    const engine::Vec2 b = nodes[road.to].at;
    const engine::Vec2 along = b - a;
    const float length = glm::length(along);
    // Two nodes at the same place give no direction, and dividing by the length would spoil the
    // tests below.
    if (length < 1e-3f) continue;
    const engine::Vec2 dir = along / length;
    const engine::Vec2 rel = point - a;
    const float s = glm::dot(rel, dir);
    // With a unit direction, the cross product is the distance from the centre line. For a road
    // from (0, 0) to (100, 0) and the point (40, 3), s is 40 and side is 3, so a half width of 3.5
    // holds the point.
    const float side = std::abs(rel.x * dir.y - rel.y * dir.x);
    if (s >= -margin && s <= length + margin && side <= RoadHalfWidth(road) + margin) return true;
  }
  return false;
}

bool IsPlainMapName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // The ranges are spelled out so that the answer does not depend on the locale; dots, slashes and
  // bytes beyond ASCII all fail.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Joins the name as given, which is why ReadSharedRoadMap checks it with IsPlainMapName first.
std::string MapPath(const std::string& name) { return engine::Paths::AssetsDir() + "/maps/" + name + ".json"; }

RoadMap ParseRoadMap(const engine::Json& document, const std::string& file, std::vector<MapFault>& faults) {
  RoadMap map;
  map.file = file;
  if (!document.is_object()) {
    faults.push_back({"map", "expected an object with lists of nodes, roads, blocks, lots, bays and props"});
    return map;
  }
  if (document.contains("name") && document["name"].is_string()) map.name = document["name"].get<std::string>();
  if (document.contains("laneWidth") && document["laneWidth"].is_number()) {
    // Clamped to the range each road is checked against below, so a road that inherits the default
    // passes that check. A default of 9 becomes 6, while a road's own 9 is a fault. The sidewalk
    // default works the same way.
    map.defaultLaneWidth = std::clamp(document["laneWidth"].get<float>(), 2.0f, 6.0f);
  }
  if (document.contains("sidewalk") && document["sidewalk"].is_number()) {
    map.defaultSidewalk = std::clamp(document["sidewalk"].get<float>(), 0.0f, 8.0f);
  }

  const engine::Json& nodes = List(document, "nodes", faults);
  ItemReader reader(faults, "nodes");
  for (size_t i = 0; i < nodes.size(); ++i) {
    reader.Begin(i, nodes[i]);
    MapNode node;
    node.id = reader.Text(nodes[i], "id", true);
    node.at = reader.Point(nodes[i], "at");
    // The first item with an id keeps it and later ones are dropped.
    if (reader.ok() && map.FindNode(node.id) >= 0) reader.Fault("repeats an id");
    if (reader.ok()) map.nodes.push_back(node);
  }

  const engine::Json& roads = List(document, "roads", faults);
  ItemReader roadReader(faults, "roads");
  for (size_t i = 0; i < roads.size(); ++i) {
    roadReader.Begin(i, roads[i]);
    MapRoad road;
    road.id = roadReader.Text(roads[i], "id", true);
    const std::string from = roadReader.Text(roads[i], "from", true);
    const std::string to = roadReader.Text(roads[i], "to", true);
    road.lanes = roadReader.Integer(roads[i], "lanes", 1, 1, 4);
    road.laneWidth = roadReader.Number(roads[i], "laneWidth", map.defaultLaneWidth);
    road.sidewalk = roadReader.Number(roads[i], "sidewalk", map.defaultSidewalk);
    if (!roadReader.ok()) continue;
    // Looks only among the nodes accepted above, so a road to a node that was dropped is itself
    // reported as ending at an unknown one.
    road.from = map.FindNode(from);
    road.to = map.FindNode(to);
    if (road.from < 0)
      roadReader.Fault(fmt::format("starts at unknown node \"{}\"", from));
    else if (road.to < 0)
      roadReader.Fault(fmt::format("ends at unknown node \"{}\"", to));
    else if (road.from == road.to)
      roadReader.Fault("starts and ends at the same node");
    else if (road.laneWidth < 2 || road.laneWidth > 6)
      roadReader.Fault("\"laneWidth\" must be from 2 to 6 metres");
    else if (road.sidewalk < 0 || road.sidewalk > 8)
      roadReader.Fault("\"sidewalk\" must be from 0 to 8 metres");
    else if (map.FindRoad(road.id) >= 0)
      roadReader.Fault("repeats an id");
    if (roadReader.ok()) map.roads.push_back(road);
  }

  const engine::Json& crossings = List(document, "crossings", faults);
  ItemReader crossingReader(faults, "crossings");
  for (size_t i = 0; i < crossings.size(); ++i) {
    crossingReader.Begin(i, crossings[i]);
    MapCrossing crossing;
    const std::string road = crossingReader.Text(crossings[i], "road", true);
    crossing.at = crossingReader.Number(crossings[i], "at", 0.5f);
    if (!crossingReader.ok()) continue;
    crossing.road = map.FindRoad(road);
    if (crossing.road < 0)
      crossingReader.Fault(fmt::format("lies on unknown road \"{}\"", road));
    else if (crossing.at <= 0 || crossing.at >= 1)
      crossingReader.Fault("\"at\" must lie between 0 and 1");
    if (crossingReader.ok()) map.crossings.push_back(crossing);
  }

  const engine::Json& blocks = List(document, "blocks", faults);
  ItemReader blockReader(faults, "blocks");
  for (size_t i = 0; i < blocks.size(); ++i) {
    blockReader.Begin(i, blocks[i]);
    MapBlock block;
    block.id = blockReader.Text(blocks[i], "id", true);
    block.min = blockReader.Point(blocks[i], "min");
    block.max = blockReader.Point(blocks[i], "max");
    block.minFloors = blockReader.Integer(blocks[i], "minFloors", 2, 1, 60);
    // The default follows minFloors, so a block that gives only a minimum of 10 gets 10 to 10 and
    // not a maximum below its minimum. A minimum of 3 gives 3 to 6.
    block.maxFloors = blockReader.Integer(blocks[i], "maxFloors", std::max(block.minFloors, 6), 1, 60);
    block.palette = blockReader.Text(blocks[i], "palette", false);
    if (!blockReader.ok()) continue;
    // Swapped corners give a negative size and fail here too.
    if (block.max.x - block.min.x < 4 || block.max.y - block.min.y < 4) {
      blockReader.Fault("must be at least 4 x 4 metres, with min below max");
    } else if (block.maxFloors < block.minFloors) {
      blockReader.Fault("\"maxFloors\" is below \"minFloors\"");
    } else {
      // Compared with the blocks accepted so far, so of two that overlap the earlier in the file
      // stays.
      for (const MapBlock& other : map.blocks) {
        if (Overlaps(block.min, block.max, other.min, other.max)) {
          blockReader.Fault(fmt::format("overlaps block \"{}\"", other.id));
          break;
        }
      }
    }
    if (blockReader.ok()) map.blocks.push_back(block);
  }

  const engine::Json& lots = List(document, "lots", faults);
  ItemReader lotReader(faults, "lots");
  for (size_t i = 0; i < lots.size(); ++i) {
    lotReader.Begin(i, lots[i]);
    MapLot lot;
    lot.id = lotReader.Text(lots[i], "id", true);
    lot.min = lotReader.Point(lots[i], "min");
    lot.max = lotReader.Point(lots[i], "max");
    if (!lotReader.ok()) continue;
    if (lot.max.x - lot.min.x < 4 || lot.max.y - lot.min.y < 4)
      lotReader.Fault("must be at least 4 x 4 metres, with min below max");
    else if (map.FindLot(lot.id) >= 0)
      lotReader.Fault("repeats an id");
    if (lotReader.ok()) map.lots.push_back(lot);
  }

  const engine::Json& bays = List(document, "bays", faults);
  ItemReader bayReader(faults, "bays");
  for (size_t i = 0; i < bays.size(); ++i) {
    bayReader.Begin(i, bays[i]);
    MapBay bay;
    bay.id = bayReader.Text(bays[i], "id", true);
    const std::string lot = bayReader.Text(bays[i], "lot", true);
    bay.at = bayReader.Point(bays[i], "at");
    bay.heading = bayReader.Number(bays[i], "heading", 0);
    // The default size stands when the key is absent, since Point would report that as a fault.
    // The object check comes first because a bad item still reaches this line; it is dropped on
    // the next.
    if (bays[i].is_object() && bays[i].contains("size")) bay.size = bayReader.Point(bays[i], "size");
    if (!bayReader.ok()) continue;
    bay.lot = map.FindLot(lot);
    if (bay.lot < 0) {
      bayReader.Fault(fmt::format("belongs to unknown lot \"{}\"", lot));
    } else if (bay.size.x < 1.5f || bay.size.y < 3) {
      bayReader.Fault("\"size\" must be at least [1.5, 3]");
    } else if (map.FindBay(bay.id) >= 0) {
      bayReader.Fault("repeats an id");
    } else {
      // Each corner is turned by the heading before the test. A 2.8 x 5.5 bay at (10, 10) heading
      // 90 covers x 7.25 to 12.75 and z 8.6 to 11.4, and the lot must hold all of it. The
      // centimetre of slack lets a bay lie flush with the lot's edge despite rounding in the
      // rotation.
      const MapLot& home = map.lots[bay.lot];
      for (float sx : {-0.5f, 0.5f}) {
        for (float sz : {-0.5f, 0.5f}) {
          const engine::Vec2 corner = bay.at + Rotate({bay.size.x * sx, bay.size.y * sz}, bay.heading);
          if (bayReader.ok() && !Inside(corner, home.min, home.max, 0.01f)) {
            bayReader.Fault(fmt::format("lies off lot \"{}\"", home.id));
          }
        }
      }
    }
    if (bayReader.ok()) map.bays.push_back(bay);
  }

  const engine::Json& props = List(document, "props", faults);
  ItemReader propReader(faults, "props");
  // A prop of a kind not listed here is dropped, so a new kind must be added here before maps can
  // use it.
  static const char* const kKinds[] = {"streetlight", "tree", "cone", "parked_car", "bench", "hydrant"};
  for (size_t i = 0; i < props.size(); ++i) {
    propReader.Begin(i, props[i]);
    MapProp prop;
    prop.kind = propReader.Text(props[i], "kind", true);
    prop.at = propReader.Point(props[i], "at");
    prop.heading = propReader.Number(props[i], "heading", 0);
    if (propReader.ok() &&
        std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return prop.kind == k; })) {
      propReader.Fault(fmt::format("unknown kind \"{}\"", prop.kind));
    }
    if (propReader.ok()) map.props.push_back(prop);
  }
  return map;
}

namespace {

// Reads and parses the file; faults go to `faults`.
std::optional<RoadMap> ReadRoadMapFile(const std::string& name, const std::string& path,
                                       std::vector<MapFault>& faults) {
  const std::optional<std::string> text = engine::files::ReadAllText(path);
  if (!text) {
    faults.push_back({"map", fmt::format("no map file {}", path)});
    return std::nullopt;
  }
  std::string error;
  const std::optional<engine::Json> document = engine::ParseJsonData(*text, &error);
  if (!document) {
    faults.push_back({"map", fmt::format("not JSON: {}", error)});
    return std::nullopt;
  }
  // Item faults do not make the read fail: JSON that is not an object still gives a map, empty and
  // with one fault. Only a file that cannot be read or parsed gives nullopt.
  RoadMap map = ParseRoadMap(*document, path, faults);
  if (map.name.empty()) map.name = name;
  return map;
}

// Maps read in this run, by path: every gameplay scene load builds its city from one. An entry
// is used while the file is the one it was read from, unchanged.
struct ReadMap {
  engine::files::FileStamp stamp;
  std::shared_ptr<const RoadMap> map;
  // Kept so that a later call served from the cache can report the same faults as the first.
  std::vector<MapFault> faults;
};
std::map<std::string, ReadMap>& MapsRead() {
  // Made on first use and kept for the run, with one entry per path. Replacing or erasing an entry
  // leaves maps already handed out alive, as their holders share ownership.
  static std::map<std::string, ReadMap> maps;
  return maps;
}

}  // namespace

std::shared_ptr<const RoadMap> ReadSharedRoadMap(const std::string& name, std::vector<MapFault>& faults) {
  if (!IsPlainMapName(name)) {
    faults.push_back({"map", fmt::format("\"{}\" is not a plain map name", name)});
    return nullptr;
  }
  const std::string path = MapPath(name);
  const std::optional<engine::files::FileStamp> stamp = engine::files::StampOf(path);
  // Without a stamp there is no way to tell whether the file changed, so the cache is passed over.
  if (const auto found = MapsRead().find(path); stamp && found != MapsRead().end() && found->second.stamp == *stamp) {
    faults.insert(faults.end(), found->second.faults.begin(), found->second.faults.end());
    return found->second.map;
  }
  // Collected apart from the caller's list, which may already hold faults from elsewhere that must
  // not be cached with this map. They are copied to the caller before the list is moved into the
  // cache.
  std::vector<MapFault> found;
  std::optional<RoadMap> read = ReadRoadMapFile(name, path, found);
  faults.insert(faults.end(), found.begin(), found.end());
  if (!read) {
    // Drops the entry of an earlier version, so a file that has gone missing or broken leaves no
    // old map behind.
    MapsRead().erase(path);
    return nullptr;
  }
  auto map = std::make_shared<const RoadMap>(std::move(*read));
  // Stamped with what was seen before the read: a file changed in between reads as changed.
  if (stamp) {
    MapsRead().insert_or_assign(path, ReadMap{*stamp, map, std::move(found)});
  } else {
    MapsRead().erase(path);
  }
  return map;
}

std::optional<RoadMap> ReadRoadMap(const std::string& name, std::vector<MapFault>& faults) {
  const std::shared_ptr<const RoadMap> map = ReadSharedRoadMap(name, faults);
  if (!map) return std::nullopt;
  // A copy the caller may change without touching the cached map that others share.
  return *map;
}

}  // namespace world
