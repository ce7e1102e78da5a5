/*
 * Draws a built, active road network as flat rectangles on the minimap this object sits under.
 * Each frame LateUpdate first asks whether the network it drew is still shown; if not, it clears
 * the drawing and searches, at intervals, for another. Build then fits the view's scale to the
 * pavement and lays out lots, roads and junctions through AddPiece. The reference to the drawn
 * network ties these steps together: Build sets it, Clear resets it.
 */
#include "gameplay/world/minimap_roads.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/world/road_network.h"
#include "packs/minimap/minimap.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace world {

namespace {
constexpr int kSearchEveryFrames = 30;  // a scene without a network is searched this rarely
constexpr float kFitMargin = 1.04f;     // a little room around the outermost pavement

// Half the side of the square around the origin that holds the whole pavement.
float HalfExtent(const RoadMap& map, engine::Vec2 offset) {
  // Roads need no visit of their own: a junction square is at least as wide as each road that ends
  // there, so the squares at both ends reach as far out as the strip between them. A node at x 100
  // with a half size of 3.5 gives 103.5. With no nodes or lots the result is 0.
  float half = 0;
  auto hold = [&](engine::Vec2 point) {
    half = std::max({half, std::abs(point.x + offset.x), std::abs(point.y + offset.y)});
  };
  for (size_t n = 0; n < map.nodes.size(); ++n) {
    const float junction = map.JunctionHalfSize(static_cast<int>(n));
    hold(map.nodes[n].at + engine::Vec2{junction, junction});
    hold(map.nodes[n].at - engine::Vec2{junction, junction});
  }
  for (const MapLot& lot : map.lots) {
    hold(lot.min);
    hold(lot.max);
  }
  return half;
}

bool Shown(const RoadNetwork* network) {
  return network && network->built() && network->gameObject().activeInHierarchy();
}
}  // namespace

void MinimapRoads::LateUpdate() {
  if (Shown(builtFor_.get())) return;
  if (builtFor_) {
    Clear();  // the environment went away; find the one shown now
    framesToSearch_ = 0;
  }
  // A search leaves 30 here, so the next 30 frames return and the one after them searches again; 0
  // searches at once.
  if (framesToSearch_-- > 0) return;
  framesToSearch_ = kSearchEveryFrames;
  engine::Transform* parent = transform().parent();
  auto* view = parent ? parent->gameObject().GetComponent<minimap::MinimapView>() : nullptr;
  if (!view) {
    if (!warnedFollowing_) {
      engine::log::Warning(fmt::format("MinimapRoads on \"{}\": its parent holds no minimap; no roads drawn", name()));
      warnedFollowing_ = true;
    }
    return;
  }
  if (view->target) {
    // A map that moves with its target would need the layout moved and cut every frame.
    if (!warnedFollowing_) {
      engine::log::Warning(fmt::format("MinimapRoads on \"{}\": the minimap follows a target; roads are drawn "
                                       "only on a fixed, north-up map",
                                       name()));
      warnedFollowing_ = true;
    }
    return;
  }
  const std::vector<RoadNetwork*> networks = RoadNetwork::Active();
  const auto shown = std::find_if(networks.begin(), networks.end(), [](RoadNetwork* n) { return Shown(n); });
  if (shown != networks.end()) Build(**shown, *view);
}

void MinimapRoads::Build(RoadNetwork& network, minimap::MinimapView& view) {
  Clear();
  // Set before the early return below, so an empty map also counts as drawn and is not built again
  // every frame.
  builtFor_ = &network;
  const RoadMap& map = network.roadMap();
  const engine::Vec3 at = network.transform().position();
  const engine::Vec2 offset{at.x, at.z};
  const float half = HalfExtent(map, offset) * kFitMargin;
  if (half <= 0) return;  // an empty map: nothing to draw
  view.worldRadius = half;
  view.squareEdge = true;
  // Needs the worldRadius just set. With mapRadius 80 and pavement out to 100 m this is 80 / 104,
  // about 0.77 canvas units a metre.
  const float scale = view.mapRadius / view.worldRadius;
  auto onMap = [&](engine::Vec2 world) { return (world + offset) * scale; };

  for (const MapLot& lot : map.lots) {
    AddPiece(onMap((lot.min + lot.max) * 0.5f), (lot.max - lot.min) * scale, lotColor);
  }
  for (const MapRoad& road : map.roads) {
    const engine::Vec2 a = map.nodes[static_cast<size_t>(road.from)].at;
    const engine::Vec2 b = map.nodes[static_cast<size_t>(road.to)].at;
    const float width = std::max(2 * map.RoadHalfWidth(road) * scale, minWidth);
    const engine::Vec2 along = (b - a) * scale;
    if (std::abs(along.x) < 1e-3f || std::abs(along.y) < 1e-3f) {
      // Along an axis, as the maps' streets run: one strip.
      AddPiece(onMap((a + b) * 0.5f), {std::max(std::abs(along.x), width), std::max(std::abs(along.y), width)},
               roadColor);
      continue;
    }
    // A slanted street: a run of squares along it, one width apart at half overlap.
    const float length = glm::length(along);
    // A road 50 units long and 5 wide takes 20 steps: 21 squares, 2.5 apart. The cap bounds the
    // objects one road can create.
    const int steps = std::clamp(static_cast<int>(std::ceil(2 * length / width)), 1, 256);
    for (int i = 0; i <= steps; ++i) {
      const float share = static_cast<float>(i) / static_cast<float>(steps);
      AddPiece(onMap(a + (b - a) * share), {width, width}, roadColor);
    }
  }
  for (size_t n = 0; n < map.nodes.size(); ++n) {
    const float junction = map.JunctionHalfSize(static_cast<int>(n));
    // A node without roads has no pavement, yet minWidth would give it a square.
    if (junction <= 0) continue;
    const float side = std::max(2 * junction * scale, minWidth);
    AddPiece(onMap(map.nodes[n].at), {side, side}, roadColor);
  }
}

void MinimapRoads::AddPiece(engine::Vec2 centre, engine::Vec2 size, const engine::Color& color) {
  engine::GameObject* piece = engine::CreateGameObject(fmt::format("Road{}", pieces_), &transform());
  auto* layout = piece->AddComponent<engine::RectLayout>();
  layout->position = centre;
  layout->size = size;
  piece->AddComponent<engine::Image>()->color = color;
  ++pieces_;
}

void MinimapRoads::Clear() {
  // Copied first, because destroying may change the list being walked. Everything under this
  // object goes, so keep nothing else there.
  const std::vector<engine::Transform*> children = transform().children();
  for (engine::Transform* child : children) engine::Destroy(&child->gameObject());
  builtFor_ = nullptr;
  pieces_ = 0;
}

}  // namespace world
