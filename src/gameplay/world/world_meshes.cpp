/*
 * Turns a road map into scene objects under one parent: flat planes for ground, asphalt and paint,
 * boxes for buildings and kerbs, and simple shapes for props. BuildWorldObjects makes one Builder
 * and hands it to each stage; the stages share nothing but that Builder, which creates the objects
 * and tallies objects, colliders and lights. Positions are local to the parent, with map x and y
 * laid on the ground as x and z. Variety in looks comes from hashes of ids, kinds and counters and
 * not from a random generator, so the same map gives the same world.
 */
#include "gameplay/world/world_meshes.h"

#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/physics.h"
#include "platform/rendering.h"

namespace world {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Color kAsphalt{0.16f, 0.16f, 0.17f, 1};
constexpr Color kJunction{0.18f, 0.18f, 0.19f, 1};
constexpr Color kLotAsphalt{0.22f, 0.22f, 0.23f, 1};
constexpr Color kLotWall{0.55f, 0.55f, 0.52f, 1};
// The height and thickness also place the wall: BuildLots puts it wholly outside the lot's edge
// and lifts its centre by half the height.
constexpr float kLotWallHeight = 0.8f;
constexpr float kLotWallThickness = 0.4f;
constexpr Color kSidewalk{0.62f, 0.6f, 0.57f, 1};
constexpr Color kLineWhite{0.92f, 0.92f, 0.9f, 1};
constexpr Color kLineYellow{0.95f, 0.78f, 0.15f, 1};
constexpr Color kGrass{0.28f, 0.42f, 0.22f, 1};
// Used both as the lamp's emissive colour and as its light's colour, so the glowing sphere and the
// light it casts match.
constexpr Color kLampGlow{1.0f, 0.85f, 0.55f, 1};

// Stable across runs and platforms: FNV-1a over the text and a counter.
uint32_t Hash(std::string_view text, uint32_t salt) {
  // The product is taken before the xor, so a salt of 0 starts from the plain FNV offset. Unsigned
  // arithmetic wraps by definition, which keeps the result equal on every platform.
  uint32_t h = 2166136261u ^ salt * 16777619u;
  for (char c : text) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and hash
    // differently there.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  // This last mixing carries the high bits down into the low ones, which matter most here because
  // callers take small remainders such as h % 4 and h % 5.
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

// Gives a share from 0 up to 0.9999 in steps of 1/10000; a hash of 12345 gives 0.2345.
float Unit(uint32_t h) { return static_cast<float>(h % 10000) / 10000.0f; }

// A name other than "warm" or "cool" falls back to the plain set. The pick is h % 4, so each set
// must keep at least four colours.
Color Palette(std::string_view palette, uint32_t h) {
  static const Color kWarm[] = {
      {0.62f, 0.36f, 0.28f, 1}, {0.72f, 0.58f, 0.42f, 1}, {0.55f, 0.3f, 0.25f, 1}, {0.8f, 0.7f, 0.55f, 1}};
  static const Color kCool[] = {
      {0.45f, 0.52f, 0.6f, 1}, {0.35f, 0.42f, 0.5f, 1}, {0.6f, 0.65f, 0.7f, 1}, {0.28f, 0.33f, 0.4f, 1}};
  static const Color kPlain[] = {
      {0.75f, 0.74f, 0.7f, 1}, {0.6f, 0.6f, 0.58f, 1}, {0.85f, 0.82f, 0.76f, 1}, {0.5f, 0.48f, 0.45f, 1}};
  const Color* set = palette == "warm" ? kWarm : palette == "cool" ? kCool : kPlain;
  return set[h % 4];
}

// Degrees about the vertical axis, measured from +z towards +x, hence x as the first argument: {0,
// 0, 1} gives 0 and {1, 0, 0} gives 90.
float YawOf(Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// Keeps a reference to the parent transform, which must outlive it. The counts grow as the helpers
// are called, so an object or collider made around them goes untallied.
class Builder {
 public:
  Builder(engine::Transform& parent, bool night) : root_(parent), night_(night) {}

  // An object without a mesh, used to hold others; it is not added to counts.objects. With no
  // parent given it goes directly under the root.
  engine::Transform& Group(const std::string& name, engine::Transform* under = nullptr) {
    return engine::CreateGameObject(name, under ? under : &root_)->transform();
  }

  // Position and yaw are relative to the group, so a turned group such as a bay or prop carries
  // its parts with it. The object is returned so that a collider or light can be put on it.
  engine::GameObject& Mesh(engine::Transform& group, const std::string& name, const char* mesh, Vec3 position,
                           Vec3 scale, float yaw, Color color, Color emissive = Color::Black()) {
    engine::GameObject* object = engine::CreateGameObject(name, &group);
    engine::Transform& t = object->transform();
    t.set_localPosition(position);
    t.set_localEulerAngles({0, yaw, 0});
    t.set_localScale(scale);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material.color = color;
    renderer->material.emissive = emissive;
    ++counts.objects;
    return *object;
  }

  void SolidBox(engine::GameObject& object) {
    object.AddComponent<engine::BoxCollider>();  // unit size, scaled by the transform
    ++counts.colliders;
  }
  void SolidRound(engine::GameObject& object, float radius) {
    auto* collider = object.AddComponent<engine::SphereCollider>();
    const Vec3 scale = object.transform().localScale();
    // The radius is asked for in metres, so the object's own x scale is divided out: 0.2 on an
    // object scaled to 0.5 is stored as 0.4. The lower limit avoids a division by zero.
    collider->radius = radius / std::max(scale.x, 0.01f);
    ++counts.colliders;
  }
  void Lamp(engine::GameObject& object, engine::LightType type, float range, float intensity) {
    auto* light = object.AddComponent<engine::Light>();
    light->type = type;
    light->color = kLampGlow;
    light->range = range;
    light->intensity = intensity;
    ++counts.lights;
  }
  bool night() const { return night_; }

  WorldBuildCounts counts;

 private:
  engine::Transform& root_;
  bool night_;
};

Vec3 Ground(Vec2 p, float y = 0) { return {p.x, y, p.y}; }

void BuildRoads(const RoadMap& map, Builder& b) {
  engine::Transform& roads = b.Group("Roads");
  for (const MapRoad& road : map.roads) {
    const Vec3 a = Ground(map.nodes[road.from].at), z = Ground(map.nodes[road.to].at);
    const float length = glm::length(z - a);
    // The floor on the length gives a zero direction instead of NaN when both ends lie on one
    // point.
    const Vec3 dir = (z - a) / std::max(length, 1e-3f);
    // The direction turned a quarter to the right: for a road along +z this is +x.
    const Vec3 right{dir.z, 0, -dir.x};
    const float yaw = YawOf(dir);
    const float inA = map.JunctionHalfSize(road.from), inB = map.JunctionHalfSize(road.to);
    // The part left between the two junction squares. A 100 m road with half sizes 8 and 6 has a
    // span of 86, and its middle lies 8 + 43 = 51 m from the first node.
    const float span = length - inA - inB;
    // Junctions that nearly touch cover the road between them, so it gets no group, markings or
    // sidewalks.
    if (span <= 0.1f) continue;
    const Vec3 mid = a + dir * (inA + span * 0.5f);
    const float half = map.RoadHalfWidth(road);
    engine::Transform& group = b.Group(road.id, &roads);
    b.Mesh(group, "Carriageway", "plane", mid + Vec3{0, 0.01f, 0}, {half * 2, 1, span}, yaw, kAsphalt);
    b.Mesh(group, "CentreLine", "plane", mid + Vec3{0, 0.02f, 0}, {0.3f, 1, span}, yaw, kLineYellow);
    // Dashes between lanes of one direction.
    for (int lane = 1; lane < road.lanes; ++lane) {
      for (int side = -1; side <= 1; side += 2) {
        const Vec3 offset = right * (side * lane * road.laneWidth);
        // Dashes are 3 m long, start every 9 m and keep 2 m clear of both junctions. A span of 20
        // gets two, at 2 and 11; one at 20 would not fit. The added 1.5 moves from a dash's start
        // to its centre.
        for (float s = 2; s + 3 <= span - 2; s += 9) {
          b.Mesh(group, "Dash", "plane", a + dir * (inA + s + 1.5f) + offset + Vec3{0, 0.02f, 0}, {0.15f, 1, 3}, yaw,
                 kLineWhite);
        }
      }
    }
    if (road.sidewalk > 0) {
      for (int side = -1; side <= 1; side += 2) {
        // Centres the strip just outside the carriageway: a half width of 7 and a sidewalk of 2
        // put it 8 m from the centre line.
        const Vec3 offset = right * (side * (half + road.sidewalk * 0.5f));
        b.Mesh(group, side < 0 ? "SidewalkLeft" : "SidewalkRight", "box", mid + offset + Vec3{0, 0.075f, 0},
               {road.sidewalk, 0.15f, span}, yaw, kSidewalk);
      }
    }
  }
  for (size_t i = 0; i < map.crossings.size(); ++i) {
    const MapCrossing& crossing = map.crossings[i];
    const MapRoad& road = map.roads[crossing.road];
    const Vec3 a = Ground(map.nodes[road.from].at), z = Ground(map.nodes[road.to].at);
    const Vec3 dir = glm::normalize(z - a);
    const Vec3 right{dir.z, 0, -dir.x};
    // The crossing's place is a share of the distance between node centres, not of the span
    // between junctions: 0.5 is midway.
    const Vec3 centre = a + (z - a) * crossing.at;
    const float half = map.RoadHalfWidth(road);
    engine::Transform& group = b.Group(fmt::format("Crossing{}", i + 1), &roads);
    // Stripes 0.6 m wide with equal gaps. For a half width of 3.5 they are centred from -2.9 to
    // 3.1, six in all; the upper limit keeps the last one from overhanging the edge.
    for (float x = -half + 0.6f; x <= half - 0.3f; x += 1.2f) {
      b.Mesh(group, "Stripe", "plane", centre + right * x + Vec3{0, 0.03f, 0}, {0.6f, 1, 3}, YawOf(dir), kLineWhite);
    }
  }
  engine::Transform& junctions = b.Group("Junctions");
  for (size_t n = 0; n < map.nodes.size(); ++n) {
    const float half = map.JunctionHalfSize(static_cast<int>(n));
    if (half <= 0) continue;
    const Vec3 c = Ground(map.nodes[n].at);
    b.Mesh(junctions, map.nodes[n].id, "plane", c + Vec3{0, 0.012f, 0}, {half * 2, 1, half * 2}, 0, kJunction);
    float walk = 0;
    // The widest sidewalk meeting here sets the corner size, so the four corner squares reach as
    // far out as any of the walks they join.
    for (int r : map.RoadsAt(static_cast<int>(n))) walk = std::max(walk, map.roads[r].sidewalk);
    if (walk <= 0) continue;
    for (int sx = -1; sx <= 1; sx += 2) {
      for (int sz = -1; sz <= 1; sz += 2) {
        b.Mesh(junctions, "Corner", "box", c + Vec3{sx * (half + walk * 0.5f), 0.075f, sz * (half + walk * 0.5f)},
               {walk, 0.15f, walk}, 0, kSidewalk);
      }
    }
  }
}

void BuildBlocks(const RoadMap& map, Builder& b) {
  engine::Transform& blocks = b.Group("Blocks");
  for (const MapBlock& block : map.blocks) {
    engine::Transform& group = b.Group(block.id, &blocks);
    const Vec2 size = block.max - block.min;
    const Vec2 centre = (block.min + block.max) * 0.5f;
    b.Mesh(group, "Ground", "box", Ground(centre, 0.05f), {size.x, 0.1f, size.y}, 0, kGrass);
    // One solid box for the whole block: the gaps between its buildings are too narrow to
    // drive through, and the physics step pays for every collider.
    engine::GameObject* solid = engine::CreateGameObject("Solid", &group);
    solid->transform().set_localPosition(Ground(centre, 5));
    // Centred at 5 and 10 high, the box stands on the ground; it stops 1 m short of the block's
    // edge on each side. It has no renderer and counts as a collider, not as an object.
    solid->transform().set_localScale({size.x - 2, 10, size.y - 2});
    b.SolidBox(*solid);
    // Split the block into plots of about 18 m and put one building on each.
    const int columns = std::max(1, static_cast<int>(std::round(size.x / 18)));
    const int rows = std::max(1, static_cast<int>(std::round(size.y / 18)));
    const Vec2 plot{size.x / columns, size.y / rows};
    uint32_t index = 0;
    for (int cx = 0; cx < columns; ++cx) {
      for (int rz = 0; rz < rows; ++rz, ++index) {
        // The plot's running number salts the hash, so changing the loop order or the plot size
        // gives buildings other looks.
        const uint32_t h = Hash(block.id, index);
        // Both limits are included: 3 to 6 floors is 3 + h % 4. This relies on maxFloors being no
        // less than minFloors.
        const int floors =
            block.minFloors + static_cast<int>(h % static_cast<uint32_t>(block.maxFloors - block.minFloors + 1));
        const float height = floors * 3.2f;
        // Between 1 and 2.5 m on each side. Shifting the hash by a different amount for each
        // feature keeps inset, colour and lit windows from simply following the floor count.
        const float inset = 1.0f + Unit(h >> 8) * 1.5f;
        const Vec2 footprint{std::max(plot.x - 2 * inset, 2.0f), std::max(plot.y - 2 * inset, 2.0f)};
        const Vec2 at = block.min + Vec2{plot.x * (cx + 0.5f), plot.y * (rz + 0.5f)};
        // At night about two buildings in three glow.
        const Color lit = b.night() && (h >> 4) % 3 != 0 ? Color{0.35f, 0.3f, 0.18f, 1} : Color::Black();
        b.Mesh(group, fmt::format("Building{}", index + 1), "box", Ground(at, height * 0.5f),
               {footprint.x, height, footprint.y}, 0, Palette(block.palette, h >> 3), lit);
        if (h % 5 == 0) {  // a rooftop unit on some
          b.Mesh(group, "Roof", "box", Ground(at, height + 1), {footprint.x * 0.3f, 2, footprint.y * 0.3f}, 0,
                 {0.4f, 0.4f, 0.42f, 1});
        }
      }
    }
  }
}

void BuildLots(const RoadMap& map, Builder& b) {
  if (map.lots.empty()) return;
  engine::Transform& lots = b.Group("Lots");
  for (const MapLot& lot : map.lots) {
    const Vec2 size = lot.max - lot.min;
    b.Mesh(lots, lot.id, "plane", Ground((lot.min + lot.max) * 0.5f, 0.008f), {size.x, 1, size.y}, 0, kLotAsphalt);
    // A low wall round the lot: without it a car turned about at the gate drove off the
    // asphalt onto the open field, with nothing to bring it back.
    const Vec2 mid = (lot.min + lot.max) * 0.5f;
    const float t = kLotWallThickness, h = kLotWallHeight;
    // The first two walls run past the lot by one thickness at each end and so fill the corners;
    // the other two fit between them. A lot 30 m wide gets 30.8 m walls there.
    const struct {
      Vec2 at;
      Vec3 scale;
    } walls[] = {{{mid.x, lot.min.y - t / 2}, {size.x + 2 * t, h, t}},
                 {{mid.x, lot.max.y + t / 2}, {size.x + 2 * t, h, t}},
                 {{lot.min.x - t / 2, mid.y}, {t, h, size.y}},
                 {{lot.max.x + t / 2, mid.y}, {t, h, size.y}}};
    engine::Transform& fence = b.Group(lot.id + "Wall", &lots);
    int side = 0;
    for (const auto& wall : walls) {
      b.SolidBox(b.Mesh(fence, fmt::format("Side{}", ++side), "box", Ground(wall.at, h / 2), wall.scale, 0, kLotWall));
    }
  }
  for (const MapBay& bay : map.bays) {
    engine::Transform& group = b.Group(bay.id, &lots);
    // Placing and turning the group lets the lines be laid out in the bay's own axes: the back
    // line is at +z, and the -z side stays open.
    group.set_localPosition(Ground(bay.at, 0.02f));
    group.set_localEulerAngles({0, bay.heading, 0});
    const float w = bay.size.x, l = bay.size.y;
    b.Mesh(group, "LineLeft", "plane", {-w * 0.5f, 0, 0}, {0.12f, 1, l}, 0, kLineWhite);
    b.Mesh(group, "LineRight", "plane", {w * 0.5f, 0, 0}, {0.12f, 1, l}, 0, kLineWhite);
    b.Mesh(group, "LineBack", "plane", {0, 0, l * 0.5f}, {w, 1, 0.12f}, 0, kLineWhite);
  }
}

void BuildProps(const RoadMap& map, Builder& b) {
  if (map.props.empty()) return;
  engine::Transform& props = b.Group("Props");
  int count = 0;
  for (const MapProp& prop : map.props) {
    // The counter runs over all kinds together and also salts the hash below, so a prop inserted
    // in the map renames and may recolour or resize the ones after it. An unknown kind leaves an
    // empty group.
    engine::Transform& group = b.Group(fmt::format("{}{}", prop.kind, ++count), &props);
    group.set_localPosition(Ground(prop.at));
    group.set_localEulerAngles({0, prop.heading, 0});
    const uint32_t h = Hash(prop.kind, static_cast<uint32_t>(count));
    if (prop.kind == "streetlight") {
      b.Mesh(group, "Pole", "cylinder", {0, 3, 0}, {0.2f, 6, 0.2f}, 0, {0.3f, 0.3f, 0.32f, 1});
      // The collider goes on the group and not on the pole, whose scale is uneven.
      b.SolidRound(group.gameObject(), 0.2f);
      engine::GameObject& lamp = b.Mesh(group, "Lamp", "sphere", {0, 6.1f, 0}, {0.6f, 0.4f, 0.6f}, 0,
                                        {0.9f, 0.9f, 0.85f, 1}, b.night() ? kLampGlow : Color::Black());
      if (b.night()) b.Lamp(lamp, engine::LightType::Point, 18, 1.2f);
    } else if (prop.kind == "tree") {
      // From 3 m to just under 5 m; the crown's centre rises with its size so that a bigger crown
      // does not sink down the trunk.
      const float size = 3 + Unit(h) * 2;
      b.Mesh(group, "Trunk", "cylinder", {0, 1.2f, 0}, {0.35f, 2.4f, 0.35f}, 0, {0.4f, 0.28f, 0.18f, 1});
      b.SolidRound(group.gameObject(), 0.25f);
      b.Mesh(group, "Crown", "sphere", {0, 2.4f + size * 0.4f, 0}, {size, size, size}, 0,
             {0.2f + Unit(h >> 5) * 0.1f, 0.45f, 0.2f, 1});
    } else if (prop.kind == "cone") {
      b.Mesh(group, "Cone", "cone", {0, 0.35f, 0}, {0.4f, 0.7f, 0.4f}, 0, {1, 0.45f, 0.05f, 1});
      b.SolidRound(group.gameObject(), 0.2f);
    } else if (prop.kind == "parked_car") {
      static const Color kPaint[] = {
          {0.7f, 0.1f, 0.1f, 1}, {0.15f, 0.25f, 0.6f, 1}, {0.85f, 0.85f, 0.85f, 1}, {0.1f, 0.1f, 0.1f, 1}};
      b.SolidBox(b.Mesh(group, "Body", "box", {0, 0.6f, 0}, {1.9f, 1.0f, 4.3f}, 0, kPaint[h % 4]));
      // The cabin's underside, at 1.05, dips into the body's top at 1.1, so no gap shows. Only the
      // body is solid.
      b.Mesh(group, "Cabin", "box", {0, 1.35f, -0.2f}, {1.7f, 0.6f, 2.2f}, 0, {0.2f, 0.25f, 0.3f, 1});
    } else if (prop.kind == "bench") {
      b.SolidBox(b.Mesh(group, "Seat", "box", {0, 0.45f, 0}, {1.8f, 0.9f, 0.6f}, 0, {0.45f, 0.3f, 0.2f, 1}));
    } else if (prop.kind == "hydrant") {
      b.Mesh(group, "Body", "cylinder", {0, 0.4f, 0}, {0.3f, 0.8f, 0.3f}, 0, {0.8f, 0.1f, 0.1f, 1});
      b.SolidRound(group.gameObject(), 0.15f);
    }
  }
}

void BuildGround(const RoadMap& map, Builder& b) {
  Vec2 lo{0, 0}, hi{0, 0};
  bool any = false;
  auto grow = [&](Vec2 p) {
    // The first point replaces the starting zeros; otherwise a map far from the origin would get a
    // field stretched back to it.
    lo = any ? glm::min(lo, p) : p;
    hi = any ? glm::max(hi, p) : p;
    any = true;
  };
  for (const MapNode& n : map.nodes) grow(n.at);
  for (const MapBlock& k : map.blocks) {
    grow(k.min);
    grow(k.max);
  }
  for (const MapLot& l : map.lots) {
    grow(l.min);
    grow(l.max);
  }
  if (!any) return;
  // The margin goes on every side: a map 200 m wide gets a 280 m field. Props and bays do not
  // widen it.
  lo -= Vec2{40, 40};
  hi += Vec2{40, 40};
  const Vec2 size = hi - lo;
  engine::Transform& ground = b.Group("Ground");
  b.Mesh(ground, "Field", "plane", Ground((lo + hi) * 0.5f, 0), {size.x, 1, size.y}, 0, kGrass);
}

}  // namespace

// Adds to whatever the parent already holds, so a second call would double the world;
// RoadNetwork::Build guards against that with its built_ flag.
WorldBuildCounts BuildWorldObjects(const RoadMap& map, engine::Transform& parent, bool night) {
  Builder builder(parent, night);
  BuildGround(map, builder);
  BuildRoads(map, builder);
  BuildBlocks(map, builder);
  BuildLots(map, builder);
  BuildProps(map, builder);
  return builder.counts;
}

}  // namespace world
