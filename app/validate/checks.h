#pragma once
// The groups of checks `curbside validate` runs. Each loaded scene is kept, unawakened, so the
// level checks can read its records and follow its references.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/object.h"
#include "validate/validator.h"

namespace engine {
class Runtime;
}
namespace world {
struct RoadMap;
}
struct Level_Data;

namespace validate {

struct LoadedScene {
  std::string name;
  std::string file;  // "scenes/NAME.json"
  std::vector<engine::GameObject*> objects;
  bool inBuildList = false;
};

// Which levels of each gameplay scene can be played, by level number - 1.
using PlayableLevels = std::map<std::string, std::vector<bool>>;

// A level button and the level it starts.
struct LevelButton {
  std::string file;
  std::string path;
  std::string scene;  // the gameplay scene it loads
  int level = 0;
  std::string label;  // the text the button shows
};

// Names in the build list that have no scene file.
void CheckBuildList(const engine::Runtime& runtime, Faults& faults);
// Loads one scene into a runtime of its own (paths resolve within it); load errors become faults.
LoadedScene LoadScene(engine::Runtime& runtime, const std::string& name, Faults& faults);
// Every scene file's name.
std::vector<std::string> SceneNames();
// Template files, each built once.
void CheckTemplates(engine::Runtime& runtime, Faults& faults);
// Names of the pictures and sounds the game ships: listed in media.json, or files under
// sprites/ and audio/.
struct Media {
  std::set<std::string, std::less<>> sprites, clips;
};
Media ReadMedia(Faults& faults);
// Asset names in every loaded component field: sprites, clips, templates, controllers.
void CheckAssetNames(const LoadedScene& scene, const Media& media, Faults& faults);
// Every map file under maps/.
void CheckMaps(Faults& faults);
// The level records of a gameplay scene; notes which of its levels can be played.
void CheckLevelRecords(const LoadedScene& scene, Faults& faults, PlayableLevels& playable);
// The zones of a parking level: nothing parked in them, and a way for a pick-up's customers to
// the handles of a car parked in it.
void CheckLotZones(const Level_Data& level, int number, const world::RoadMap& map, const std::string& file,
                   Faults& faults);
// The level buttons of a selection scene.
void CollectLevelButtons(const LoadedScene& scene, std::vector<LevelButton>& buttons);
void CheckLevelButtons(const std::vector<LevelButton>& buttons, const PlayableLevels& playable, Faults& faults);

// A problem when an instruction names a colour ("the blue marker") its target is not drawn in.
std::optional<std::string> InstructionColourFault(const std::string& instruction, engine::GameObject& target);

// "Levels/Level3/Spawn".
std::string PathOf(const engine::GameObject& object);

}  // namespace validate
