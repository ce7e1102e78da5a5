/*
 * Writes a synthetic city level as JSON files in a temporary assets folder. BenchAssets lays out
 * the folder and the car template, and WriteCityScene assembles waypoint loops, cars, buildings,
 * zones and passengers into one object list. Cars name their waypoints by id, so the id text built
 * in Loops and in Car must stay the same.
 */
#include "support/city_scene.h"

#include <cmath>
#include <fstream>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace bench {

namespace {

using engine::Json;

constexpr int kCarsPerLoop = 20;
constexpr int kBuildings = 40;
constexpr int kZones = 12;
constexpr int kPassengers = 10;
constexpr float kPi = 3.14159265358979f;

// Loop k is a rectangle round the block, 10 m further out than loop k - 1.
float HalfWidth(int loop) { return 60.0f + 10.0f * static_cast<float>(loop); }
float HalfDepth(int loop) { return 40.0f + 10.0f * static_cast<float>(loop); }

struct Point {
  float x;
  float z;
};

// Corners in driving order (clockwise seen from above, so the cars turn right at each).
Point Corner(int loop, int index) {
  const float w = HalfWidth(loop);
  const float d = HalfDepth(loop);
  const Point corners[4] = {{-w, -d}, {-w, d}, {w, d}, {w, -d}};
  // The modulo lets callers ask for corner 4, the end of the last side, and get corner 0.
  return corners[index % 4];
}

// The point at distance `s` along the loop, and the corner the car there drives towards.
Point AlongLoop(int loop, float s, int& nextCorner) {
  // Loop 0 has sides of 80, 120, 80 and 120 m, 400 in all. For s = 100 the first side uses up 80,
  // and the remaining 20 of 120 give the point (-40, 40) with corner 2 next.
  const float perimeter = 4 * HalfWidth(loop) + 4 * HalfDepth(loop);
  s = std::fmod(s, perimeter);
  for (int side = 0; side < 4; ++side) {
    const Point from = Corner(loop, side);
    const Point to = Corner(loop, side + 1);
    const float length = std::hypot(to.x - from.x, to.z - from.z);
    if (s <= length) {
      nextCorner = (side + 1) % 4;
      const float t = s / length;
      return {from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t};
    }
    s -= length;
  }
  // Reached when float rounding leaves a remainder just past the last side, which is the start of
  // the loop again.
  nextCorner = 1;
  return Corner(loop, 0);
}

Json Vec(float x, float y, float z) { return Json::array({x, y, z}); }

Json TrafficCarTemplate() {
  Json components = Json::array();
  components.push_back({{"type", "Rigidbody"}, {"mass", 1200}, {"angularDrag", 2}});
  components.push_back({{"type", "BoxCollider"}, {"size", Vec(2, 1.5f, 4.5f)}});
  components.push_back({{"type", "VehicleControl"}});
  components.push_back({{"type", "AIVehicle"}, {"vehicleStatus", "AI"}, {"cruiseSpeed", 8}});
  Json handle = {
      {"name", "Handle"},
      {"position", Vec(1.3f, 0, 0.4f)},
      {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(0.6f, 1.5f, 0.6f)}}})}};
  Json body = {{"name", "Body"}, {"position", Vec(0, 0.7f, 0)}};
  return {{"name", "BenchTrafficCar"},
          {"tag", "TrafficCar"},
          {"components", components},
          {"children", Json::array({handle, body})}};
}

Json Loops(int loops) {
  Json list = Json::array();
  for (int loop = 0; loop < loops; ++loop) {
    Json children = Json::array();
    for (int c = 0; c < 4; ++c) {
      const Point at = Corner(loop, c);
      children.push_back({{"name", "Waypoint" + std::to_string(c)},
                          {"id", "loop" + std::to_string(loop) + "_" + std::to_string(c)},
                          {"position", Vec(at.x, 0, at.z)}});
    }
    list.push_back({{"name", "Loop" + std::to_string(loop)}, {"children", children}});
  }
  return list;
}

Json Car(int index, int loops) {
  // Cars are dealt out to the loops in turn: with 4 loops, car 5 is slot 1 of loop 1. Its distance
  // is 480 * 1.37 / 20 = 32.88 m, on the first side.
  const int loop = index % loops;
  const int slot = index / loops;
  const float perimeter = 4 * HalfWidth(loop) + 4 * HalfDepth(loop);
  int next = 0;
  // Cars of one loop share it evenly, each loop a little rotated so they do not line up.
  const Point at = AlongLoop(loop, perimeter * (static_cast<float>(slot) + 0.37f * loop) / kCarsPerLoop, next);
  const Point to = Corner(loop, next);
  // The arguments are x then z, so yaw 0 faces +z and 90 faces +x, as on a loop's second side.
  const float yaw = std::atan2(to.x - at.x, to.z - at.z) * 180.0f / kPi;
  Json waypoints = Json::array();
  // Listed in corner order, so the corner index in next also serves as the index of the current
  // waypoint.
  for (int c = 0; c < 4; ++c) waypoints.push_back("#loop" + std::to_string(loop) + "_" + std::to_string(c));
  return {{"prefab", "BenchTrafficCar"},
          {"name", "Traffic" + std::to_string(index)},
          {"position", Vec(at.x, 0, at.z)},
          {"rotation", Vec(0, yaw, 0)},
          {"components", Json::array({{{"type", "AIVehicle"},
                                       {"waypoints", waypoints},
                                       {"currentWaypoint", next},
                                       {"cruiseSpeed", 7.0f + static_cast<float>(index % 3)}}})}};
}

Json Box(const std::string& name, Point at, Json size, bool trigger) {
  return {{"name", name},
          {"position", Vec(at.x, 0, at.z)},
          {"components", Json::array({{{"type", "BoxCollider"}, {"size", size}, {"isTrigger", trigger}}})}};
}

}  // namespace

const std::filesystem::path& BenchAssets() {
  static const std::filesystem::path dir = [] {
    engine::log::SetConsoleOutput(false);
    const auto path = std::filesystem::temp_directory_path() / "curbside-bench-city";
    std::filesystem::create_directories(path / "scenes");
    std::filesystem::create_directories(path / "prefabs");
    std::ofstream(path / "project.json") << R"({"scenes": []})";
    std::ofstream(path / "settings.json") << "{}";
    std::ofstream(path / "prefabs" / "BenchTrafficCar.json") << TrafficCarTemplate().dump(1);
    return path;
  }();
  // Outside the static initialiser, so each call makes this folder current again even if another
  // was set in between.
  engine::Paths::SetAssetsDir(dir.string());
  return dir;
}

std::string WriteCityScene(int cars) {
  // Rounds up: 80 cars need 4 loops, 81 need 5. Zero cars still get one loop.
  const int loops = std::max(1, (cars + kCarsPerLoop - 1) / kCarsPerLoop);
  Json objects = Loops(loops);
  for (int i = 0; i < cars; ++i) objects.push_back(Car(i, loops));
  // The block inside the loops: an 8 x 5 grid of buildings.
  for (int i = 0; i < kBuildings; ++i) {
    // Centres run from -42 to 42 in x and -24 to 24 in z, so the 8 m buildings end at 46 and 28,
    // inside the innermost loop at 60 and 40.
    const Point at{static_cast<float>(i % 8) * 12 - 42, static_cast<float>(i / 8) * 12 - 24};
    objects.push_back(Box("Building" + std::to_string(i), at, Vec(8, 12, 8), false));
  }
  // Pick-up and parking zones on the innermost loop's road, which its traffic drives through.
  for (int i = 0; i < kZones; ++i) {
    int next = 0;
    // The half step centres each zone in its twelfth of the 400 m loop: the first is at about 16.7
    // m, the next at 50.
    const Point at = AlongLoop(0, (4 * HalfWidth(0) + 4 * HalfDepth(0)) * (i + 0.5f) / kZones, next);
    objects.push_back(Box("Zone" + std::to_string(i), at, Vec(6, 3, 6), true));
  }
  for (int i = 0; i < kPassengers; ++i) {
    // A row at z = -35, 5 m inside the innermost loop's side at -40, with x from -45 to 45.
    const Point at{static_cast<float>(i) * 10 - 45, -HalfDepth(0) + 5};
    objects.push_back({{"name", "Passenger" + std::to_string(i)},
                       {"tag", "Human"},
                       {"position", Vec(at.x, 0, at.z)},
                       {"components", Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                   {{"type", "CapsuleCollider"}, {"radius", 0.3f}}})}});
  }
  const std::string name = "City" + std::to_string(cars);
  // The BenchAssets call creates the folder before the file is opened, and the temporary stream
  // closes at the end of the statement, before the name is returned.
  std::ofstream(BenchAssets() / "scenes" / (name + ".json")) << Json{{"objects", objects}}.dump(1);
  return name;
}

}  // namespace bench
