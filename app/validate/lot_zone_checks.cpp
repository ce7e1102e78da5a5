// Zones of the parking levels, as a car parked in them meets them: nothing parked where the car
// must stand, and for a pick-up a way for the customers to the car's handles, which are on its
// right as it faces the zone's precise-stop mark.
#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "autopilot/lot_paths.h"
#include "gameplay/game_objects.h"
#include "gameplay/level_model.h"
#include "gameplay/parking.h"
#include "gameplay/world/road_map.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "validate/checks.h"

namespace validate {

namespace {
// The widest and longest car of the range, and the room a customer needs to walk beside it.
constexpr autopilot::CarOutline kWidestCar{1.0f, 2.2f};
constexpr float kWalkway = 0.8f;
constexpr float kParkedCarHalfWidth = 0.95f, kParkedCarHalfLength = 2.15f;  // the map's parked cars
constexpr float kDegToRad = 0.017453292519943295f;

engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0;
  return v;
}

void CollectAll(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  out.push_back(&object);
  for (engine::Transform* child : object.transform().children()) CollectAll(child->gameObject(), out);
}

// What stands in the lot: the map's parked cars and the level's own solid objects.
std::vector<autopilot::Solid> Solids(const std::vector<engine::GameObject*>& level, const world::RoadMap& map) {
  std::vector<autopilot::Solid> solids;
  for (const world::MapProp& prop : map.props) {
    if (prop.kind != "parked_car") continue;
    // Heading is in degrees from +z towards +x: 0 gives the direction (0, 0, 1) and 90 gives (1,
    // 0, 0).
    const float yaw = prop.heading * kDegToRad;
    solids.push_back({{prop.at.x, 0, prop.at.y}, {std::sin(yaw), 0, std::cos(yaw)}, kParkedCarHalfWidth,
                      kParkedCarHalfLength});
  }
  for (const engine::GameObject* object : level) {
    const auto* box = object->GetComponent<engine::BoxCollider>();
    // Triggers do not stop a car, so they are not obstacles; solid objects with another kind of
    // collider are not seen here.
    if (!box || box->isTrigger) continue;
    const engine::Vec3 half = box->HalfExtents();
    const engine::Vec3 axis = Flat(object->transform().forward());
    // An object facing straight up or down has no direction left once flattened, and normalizing a
    // zero vector would give NaN, so +z stands in.
    solids.push_back({box->worldCenter(), glm::length(axis) > 1e-3f ? glm::normalize(axis) : engine::Vec3{0, 0, 1},
                      half.x, half.z});
  }
  return solids;
}

bool InLot(const engine::Vec3& point, const world::RoadMap& map) {
  for (const world::MapLot& lot : map.lots) {
    // The lot's y limits are compared with the world's z, and a point on the border counts as
    // inside.
    if (point.x >= lot.min.x && point.x <= lot.max.x && point.z >= lot.min.y && point.z <= lot.max.y) return true;
  }
  return false;
}

bool Clear(const engine::Vec3& centre, const engine::Vec3& facing, const autopilot::CarOutline& outline,
           const std::vector<autopilot::Solid>& solids) {
  // A path of one point tests the outline standing at centre rather than driving.
  return autopilot::PathClears({centre}, centre, facing, outline, solids, 0);
}
}  // namespace

void CheckLotZones(const Level_Data& level, int number, const world::RoadMap& map, const std::string& file,
                   Faults& faults) {
  if (!level.LevelObject || map.lots.empty()) return;
  std::vector<engine::GameObject*> objects;
  CollectAll(*level.LevelObject, objects);
  const std::vector<autopilot::Solid> solids = Solids(objects, map);
  const GameObjects* registry = nullptr;
  for (const engine::GameObject* object : objects) {
    // If several objects hold a GameObjects component the last one found is used; with none, the
    // customer check below is skipped.
    if (const auto* found = object->GetComponent<GameObjects>()) registry = found;
  }
  for (engine::GameObject* zone : objects) {
    const auto* parking = zone->GetComponent<Parking>();
    engine::Transform* parent = zone->transform().parent();
    if (!parking || !zone->CompareTag("Parking") || !parent) continue;
    const engine::Vec3 centre = Flat(zone->transform().position());
    if (!InLot(centre, map)) continue;
    engine::Vec3 facing = Flat(parent->forward());
    for (engine::Transform* sibling : parent->children()) {
      const engine::Vec3 toMark = Flat(sibling->position()) - centre;
      // A mark beside the zone overrides the parent's forward, and the last one wins if there are
      // several. The 0.1 limit ignores a mark at the zone's centre, which gives no usable
      // direction.
      if (sibling->gameObject().CompareTag("FixParking") && glm::length(toMark) > 0.1f) facing = toMark;
    }
    facing = glm::normalize(facing);
    // A quarter turn to the right on the ground: facing +z (0, 0, 1) gives +x (1, 0, 0). It has
    // length 1 because facing was normalized just above, which the offsets below rely on.
    const engine::Vec3 right{facing.z, 0, -facing.x};
    const std::string where = PathOf(parent->gameObject());
    if (!Clear(centre, facing, kWidestCar, solids)) {
      faults.Add(file, where, fmt::format("zone of level {} holds a parked car: no car fits in it", number));
      // If no car fits in the zone, the way to its handles need not be looked at.
      continue;
    }
    if (!parking->is_pick_point) continue;
    // The strip's middle is 1.0 + 0.4 = 1.4 m to the right of the zone's centre, so it spans 1.0
    // to 1.8 m, from the widest car's side outwards, along the car's full length.
    const engine::Vec3 walkway = centre + right * (kWidestCar.halfWidth + kWalkway * 0.5f);
    if (!Clear(walkway, facing, {kWalkway * 0.5f, kWidestCar.halfLength}, solids)) {
      faults.Add(file, where,
                 fmt::format("pick-up of level {} has a parked car on the handle side: its customers cannot reach "
                             "the car",
                             number));
    }
    if (!registry) continue;
    for (const auto& customer : registry->passengers) {
      // The dot product is how far the customer stands to the car's right, negative on the left.
      // Below -1.0 is beyond the left side of the widest car; someone straight ahead or behind has
      // a value near 0 and passes.
      if (customer && glm::dot(Flat(customer->transform().position()) - centre, right) < -kWidestCar.halfWidth) {
        faults.Add(file, PathOf(*customer),
                   fmt::format("customer of level {} waits across the car from its handles", number));
      }
    }
  }
}

}  // namespace validate
