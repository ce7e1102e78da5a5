// Level records of the gameplay scenes, and the level buttons that start them.
#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>

#include "gameplay/krt_game_controller.h"
#include "gameplay/world/lane_graph.h"
#include "gameplay/world/road_network.h"
#include "menus/krt_level_selection.h"
#include "menus/krt_level_selection_night.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "validate/checks.h"

namespace validate {

namespace {

constexpr float kSnap = 20;  // metres from a lane that still count as reached from it (bays lie beside aisles)

// An environment's map and lanes, read from the RoadNetwork on its object.
struct Network {
  world::RoadMap map;
  world::LaneGraph lanes;
};

// Gives nullopt for an unset environment, an object without a RoadNetwork and a map that cannot be
// read; callers treat all three alike, as an environment with no road map.
std::optional<Network> NetworkOf(const engine::Ref<engine::GameObject>& environment) {
  if (!environment) return std::nullopt;
  const auto* road = environment->GetComponent<world::RoadNetwork>();
  if (!road) return std::nullopt;
  std::vector<world::MapFault> ignored;  // the map check reports them
  std::optional<world::RoadMap> map = world::ReadRoadMap(road->map, ignored);
  if (!map) return std::nullopt;
  Network network{std::move(*map), {}};
  // The graph is built from the map already moved into the result, since the local one has been
  // emptied by the move.
  network.lanes = world::LaneGraph::Build(network.map);
  return network;
}

// Walks depth first, parent before children, and takes hidden objects too, unlike CollectShown: a
// level's objects count whether or not they are active in the loaded scene.
void Collect(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  out.push_back(&object);
  for (engine::Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

// The selection wires only the buttons of shown objects.
void CollectShown(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  // A hidden object drops out with everything below it, so a child that is itself active under a
  // hidden parent is not collected.
  if (!object.activeSelf()) return;
  out.push_back(&object);
  for (engine::Transform* child : object.transform().children()) CollectShown(child->gameObject(), out);
}

// Zones and finish flags of a level: objects with a parking zone or a finish trigger.
std::vector<engine::GameObject*> Targets(engine::GameObject* root) {
  std::vector<engine::GameObject*> all, targets;
  if (!root) return targets;
  Collect(*root, all);
  for (engine::GameObject* object : all) {
    for (const auto& component : object->components()) {
      const std::string& type = component->type().name;
      // A Parking component counts when its object also carries the Parking tag; a
      // ParkingController counts by itself. The break keeps an object with both from being listed
      // twice.
      if ((type == "Parking" && object->CompareTag("Parking")) || type == "ParkingController") {
        targets.push_back(object);
        break;
      }
    }
  }
  return targets;
}

// Bands are whole percentages with both ends included, and together they must cover 0 to 100 with
// no gap or overlap. Stops at the first problem, so a level gets at most one reward band fault.
void CheckRewardBands(const Level_Data& level, const std::string& file, const std::string& where, Faults& faults) {
  if (!level.GiveReward) return;
  if (level.RewardLevels.empty()) {
    faults.Add(file, where, "gives rewards but has no reward band");
    return;
  }
  std::vector<std::pair<int, int>> bands;
  for (const Reward_Data& band : level.RewardLevels) {
    if (band.MinTime > band.MaxTime) {
      faults.Add(file, where, fmt::format("reward band {}..{} runs backwards", band.MinTime, band.MaxTime));
      return;
    }
    bands.emplace_back(band.MinTime, band.MaxTime);
  }
  // Sorting by lower end lets each band be compared with the one before it alone, whatever order
  // the record lists them in. Backwards bands were turned away above, so covered can only grow.
  std::sort(bands.begin(), bands.end());
  int covered = -1;  // highest percentage covered so far
  for (const auto& [min, max] : bands) {
    // With 0..40 and 41..100, covered goes -1, 40, 100 and nothing is reported. With 0..40 and
    // 40..100 the second band starts at 40, not above covered, so it overlaps; with 0..40 and
    // 50..100 the gap reported is 41..49.
    if (min <= covered) {
      faults.Add(file, where, fmt::format("reward bands overlap at {} %", min));
      return;
    }
    if (min > covered + 1) {
      faults.Add(file, where, fmt::format("reward bands leave {}..{} % without a band", covered + 1, min - 1));
      return;
    }
    covered = max;
  }
  if (covered < 100) faults.Add(file, where, fmt::format("reward bands leave {}..100 % without a band", covered + 1));
}

// The checks of the record are independent and can each add a fault. From the spawn point on, each
// step needs the result of the one before, so a failure there ends the level's checks. A null
// network skips the map checks.
void CheckLevel(const KRT_GameController& controller, size_t index, const Network* network, const std::string& file,
                Faults& faults) {
  const Level_Data& level = controller.Levels[index];
  const int number = static_cast<int>(index) + 1;
  const std::string where = fmt::format("{}: level {}", PathOf(controller.gameObject()), number);
  if (!level.LevelObject) faults.Add(file, where, "has no level root (LevelObject)");
  if (level.Objectives.empty()) faults.Add(file, where, "has no objectives");
  for (size_t i = 0; i < level.Objectives.size(); ++i) {
    const Objectives_Info& objective = level.Objectives[i];
    if (objective.Instruction.empty()) {
      faults.Add(file, where, fmt::format("objective {} has an empty instruction", i + 1));
    } else if (engine::GameObject* target = objective.FinishPoint.get()) {
      if (std::optional<std::string> fault = InstructionColourFault(objective.Instruction, *target))
        faults.Add(file, where, fmt::format("objective {}: {}", i + 1, *fault));
    }
  }
  if (level.isTimeBased && level.Minutes * 60 + level.Seconds < 1) faults.Add(file, where, "countdown is under 1 s");
  CheckRewardBands(level, file, where, faults);

  engine::Transform* spawn = level.PrimaryPlayer.SpawnPoint.get();
  if (!spawn) {
    faults.Add(file, where, "has no spawn point");
    return;
  }
  if (!network) return;  // the environment is missing; reported once per scene
  const engine::Vec3 at = spawn->position();
  const std::string spawnPath = PathOf(spawn->gameObject());
  // The map is flat: its second coordinate is the world's z, and height plays no part.
  if (!network->map.OnPavement({at.x, at.z}, 0.5f)) {
    faults.Add(file, spawnPath, fmt::format("spawn point of level {} is off the road and the lot", number));
    return;
  }
  // The spawn's facing goes into the lookup because the car sets off in that direction; the lookup
  // for targets below passes none. A negative result means no lane was found within kSnap.
  const int start = network->lanes.NearestEdge(at, kSnap, spawn->forward());
  if (start < 0) {
    faults.Add(file, spawnPath, fmt::format("spawn point of level {} is not near a lane", number));
    return;
  }
  std::vector<engine::GameObject*> targets = Targets(level.LevelObject.get());
  for (const Objectives_Info& objective : level.Objectives) {
    // A finish point may lie outside the level root or have neither component that Targets looks
    // for, so it is added here. The search keeps one already listed from being reported twice.
    if (objective.FinishPoint &&
        std::find(targets.begin(), targets.end(), objective.FinishPoint.get()) == targets.end()) {
      targets.push_back(objective.FinishPoint.get());
    }
  }
  for (engine::GameObject* target : targets) {
    const int goal = network->lanes.NearestEdge(target->transform().position(), kSnap);
    // A target with no lane near it and one whose lane has no route from the start get the same
    // message. The negative test comes first so that Reaches is given a real edge.
    if (goal < 0 || !network->lanes.Reaches(start, goal)) {
      faults.Add(file, PathOf(*target),
                 fmt::format("cannot be reached along the lanes from the spawn of level {}", number));
    }
  }
  // Runs only for a level whose spawn point passed the checks above.
  CheckLotZones(level, number, network->map, file, faults);
}

void Buttons(const LoadedScene& scene, const engine::Ref<engine::GameObject>& panel, const std::string& target,
             int firstLevel, std::vector<LevelButton>& buttons) {
  if (!panel) return;
  std::vector<engine::GameObject*> objects;
  CollectShown(*panel, objects);
  int position = 0;
  for (engine::GameObject* object : objects) {
    if (object->GetComponent<engine::Button>()) {
      const auto* text = object->GetComponent<engine::Text>();
      // Levels are numbered by the order of the shown buttons in the hierarchy, not by label: with
      // firstLevel 16 the third button starts level 18. Hiding or moving a button therefore
      // renumbers those after it.
      buttons.push_back({scene.file, PathOf(*object), target, firstLevel + position++, text ? text->text : ""});
    }
  }
}

template <class T>
T* FindIn(const LoadedScene& scene) {
  for (engine::GameObject* object : scene.objects) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace

void CheckLevelRecords(const LoadedScene& scene, Faults& faults, PlayableLevels& playable) {
  const KRT_GameController* controller = FindIn<KRT_GameController>(scene);
  if (!controller) return;
  // The entry is made even when the controller has no levels. A scene without a controller gets
  // none, and buttons that lead to it are then reported.
  std::vector<bool>& open = playable[scene.name];
  const std::optional<Network> city = NetworkOf(controller->Game_Elements.CityEnv);
  const std::optional<Network> lot = NetworkOf(controller->Game_Elements.parkingenv);
  // Scenes outside the build list (test rigs) may do without a world.
  if (!city && scene.inBuildList) {
    faults.Add(scene.file, PathOf(controller->gameObject()), "the city environment (CityEnv) has no road map");
  }
  if (!lot && scene.inBuildList) {
    faults.Add(scene.file, PathOf(controller->gameObject()), "the parking environment (parkingenv) has no road map");
  }
  if (static_cast<int>(controller->Levels.size()) < controller->PlayableLevels) {
    faults.Add(scene.file, PathOf(controller->gameObject()),
               fmt::format("PlayableLevels is {} but only {} levels are defined", controller->PlayableLevels,
                           controller->Levels.size()));
  }
  for (size_t i = 0; i < controller->Levels.size(); ++i) {
    // Levels 1 to 15 (index 0 to 14) are played in the city and the rest in the parking lot, the
    // same split as the panels that start at level 16 in CollectLevelButtons.
    const Network* network = i < 15 ? (city ? &*city : nullptr) : (lot ? &*lot : nullptr);
    CheckLevel(*controller, i, network, scene.file, faults);
    const Level_Data& level = controller->Levels[i];
    // One entry per level, closed ones included, so that level n stays at index n - 1, where
    // CheckLevelButtons looks it up. A level is open when it has a root and an objective and lies
    // within PlayableLevels; other faults do not close it.
    open.push_back(level.LevelObject && !level.Objectives.empty() && static_cast<int>(i) < controller->PlayableLevels);
  }
}

void CollectLevelButtons(const LoadedScene& scene, std::vector<LevelButton>& buttons) {
  if (const KRT_LevelSelection* selection = FindIn<KRT_LevelSelection>(scene)) {
    Buttons(scene, selection->LevelsPanel, "GamePlay", 1, buttons);
    Buttons(scene, selection->LevelsPanel2, "GamePlayNight", 1, buttons);
    Buttons(scene, selection->LevelsPanel3, "GamePlay", 16, buttons);
    Buttons(scene, selection->LevelsPanel4, "GamePlayNight", 16, buttons);
  }
  if (const KRT_LevelSelectionNight* night = FindIn<KRT_LevelSelectionNight>(scene)) {
    Buttons(scene, night->LevelsPanel, std::string(SceneName(night->NextScene)), 1, buttons);
  }
}

// Needs the records of all target scenes in playable first: a button whose scene has not been
// through CheckLevelRecords is reported as starting a missing level.
void CheckLevelButtons(const std::vector<LevelButton>& buttons, const PlayableLevels& playable, Faults& faults) {
  for (const LevelButton& button : buttons) {
    const auto it = playable.find(button.scene);
    // The order of the tests matters: the scene must be found before its list is read, and the
    // level must be within the list before it is indexed.
    const bool exists =
        it != playable.end() && button.level - 1 < static_cast<int>(it->second.size()) && it->second[button.level - 1];
    if (!exists) {
      faults.Add(button.file, button.path,
                 fmt::format("starts level {} of {}, which has no such level", button.level, button.scene));
    }
    int shown = 0;
    const auto [end, error] = std::from_chars(button.label.data(), button.label.data() + button.label.size(), shown);
    // A label is compared only if the whole of it is a number: "12" on the button of level 11 is
    // reported, while an empty label, "Level 3" or "3 " is left alone.
    if (error == std::errc() && end == button.label.data() + button.label.size() && shown != button.level) {
      faults.Add(button.file, button.path, fmt::format("is labelled {} but starts level {}", shown, button.level));
    }
  }
}

}  // namespace validate
