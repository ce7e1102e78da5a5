// `dump hazards`: the obstacles of the running level with their flash state, the shared hit
// count, and the target markers.
#include "engine/core/runtime.h"
#include "engine/core/scene_io.h"
#include "gameplay/hazards.h"
#include "platform/json.h"
#include "runner/command_table.h"
#include "runner/session.h"

namespace runner {

namespace {
// Compares for exact equality, so a colour partway between white and red is reported as "other".
const char* ColourName(const engine::Color& c) {
  if (c == engine::Color::White()) return "white";
  if (c == engine::Color::Red()) return "red";
  return "other";
}
}  // namespace

// Builds the report from three searches of the loaded objects, one for each component type. The
// lists start as explicit arrays so that a scene with no such objects shows [] and not null.
std::string HazardsReport(Session&) {
  engine::Json obstacles = engine::Json::array();
  for (const gameOver* obstacle : engine::FindObjectsOfType<gameOver>(true)) {
    // count1 belongs to this one obstacle, unlike the Count at the top of the report, which is a
    // static member shared by all of them.
    obstacles.push_back({{"path", engine::scene_io::PathOf(obstacle->gameObject())},
                         {"active", obstacle->gameObject().activeInHierarchy()},
                         {"count1", obstacle->count1},
                         {"flashing", obstacle->flashing()},
                         {"colour", ColourName(obstacle->colour())}});
  }
  engine::Json traffic = engine::Json::array();
  for (const Traffichit* car : engine::FindObjectsOfType<Traffichit>(true)) {
    traffic.push_back(engine::scene_io::PathOf(car->gameObject()));
  }
  engine::Json targets = engine::Json::array();
  for (const AllCollisions* target : engine::FindObjectsOfType<AllCollisions>(true)) {
    targets.push_back({{"path", engine::scene_io::PathOf(target->gameObject())}, {"isTriggered", target->isTriggered}});
  }
  // The three lists are moved in because nothing reads them afterwards; a use added below this
  // point would find them emptied.
  engine::Json report = {{"Count", gameOver::Count},
                         {"obstacles", std::move(obstacles)},
                         {"trafficCars", std::move(traffic)},
                         {"targets", std::move(targets)}};
  return report.dump(2);
}

}  // namespace runner
