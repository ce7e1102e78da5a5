#pragma once
// A small town for the world tests: a square of roads 120 m a side with a cross street, the
// game's traffic car, and a scene holding the road network and, optionally, its traffic.
#include <string>

#include "game/game_module.h"
#include "gameplay/world/road_network.h"
#include "gameplay/world/traffic_system.h"
#include "platform/files.h"
#include "support/engine_fixture.h"

namespace testing_support {

class WorldTest : public EngineTest {
 public:
  // Both accessors dereference the search result, so the scene must be loaded. They are public
  // because free helpers outside the fixture call them too.
  static world::RoadNetwork& Network() { return *engine::FindObjectOfType<world::RoadNetwork>(); }
  static world::TrafficSystem& Traffic() { return *engine::FindObjectOfType<world::TrafficSystem>(); }

 protected:
  // S and N split the south and north sides, which makes seven roads in all. The block fills the
  // west half between x = 0 and the cross street at x = 60.
  static constexpr const char* kTown = R"({
    "nodes": [{"id": "SW", "at": [0, 0]}, {"id": "SE", "at": [120, 0]}, {"id": "NE", "at": [120, 120]},
              {"id": "NW", "at": [0, 120]}, {"id": "S", "at": [60, 0]}, {"id": "N", "at": [60, 120]}],
    "roads": [{"id": "SW-S", "from": "SW", "to": "S"}, {"id": "S-SE", "from": "S", "to": "SE"},
              {"id": "SE-NE", "from": "SE", "to": "NE"}, {"id": "NE-N", "from": "NE", "to": "N"},
              {"id": "N-NW", "from": "N", "to": "NW"}, {"id": "NW-SW", "from": "NW", "to": "SW"},
              {"id": "S-N", "from": "S", "to": "N"}],
    "blocks": [{"id": "West", "min": [10, 10], "max": [50, 110], "minFloors": 2, "maxFloors": 9, "palette": "warm"}],
    "props": [{"kind": "streetlight", "at": [30, -6]}]
  })";

  // `extra` objects join the scene (cones, a stand-in for the player's car).
  void WriteTown(int density, int seed, bool night = false, const engine::Json& extra = engine::Json::array()) {
    temp_.Write("assets/maps/town.json", kTown);
    temp_.Write("assets/prefabs/TrafficCar.json",
                *engine::files::ReadAllText(std::string(CURBSIDE_ASSETS_DIR) + "/prefabs/TrafficCar.json"));
    engine::Json objects = engine::Json::parse(R"([
      {"name": "Town", "components": [{"type": "RoadNetwork", "map": "town"}]},
      {"name": "Traffic", "components": [{"type": "TrafficSystem", "network": "Town", "carTemplate": "TrafficCar"}]}
    ])");
    objects[0]["components"][0]["night"] = night;
    objects[1]["components"][0]["density"] = density;
    objects[1]["components"][0]["seed"] = seed;
    objects[1]["components"][0]["clearance"] = 0;
    for (const engine::Json& object : extra) objects.push_back(object);
    WriteScene("Town", objects);
    WriteProject({"Town"});
  }

  void StartTown() {
    StartRuntime(true);
    // The scene names its components by type, so the types must be registered before it loads.
    game::RegisterTypes();
    // A failed load ends only this helper; the calling test carries on.
    ASSERT_TRUE(runtime().LoadSceneImmediately("Town"));
    Frames(1);
  }
};

}  // namespace testing_support
