/*
 * Checks the asset validator from both sides: the shipped assets must pass without a fault, and a
 * copy with known faults seeded into it must yield a line for each. The fixture copies the assets
 * to a temporary folder before each test. A test then changes the JSON files on disk through Edit,
 * finding its targets with Entry and Component, and only afterwards calls Run, which validates the
 * folder and returns the report. The expectations search that report for fragments, so neither the
 * order of lines nor additional ones matter.
 */
#include "validate/validator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/paths.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// A copy of the game's assets in a temporary folder, to seed faults into.
class ValidateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleOutput(false);
    fs::copy(CURBSIDE_ASSETS_DIR, assets(), fs::copy_options::recursive);
  }
  // Both settings are static and outlive the fixture, so they are put back here for whatever test
  // runs next in the process.
  void TearDown() override {
    engine::Paths::ResetForTests();
    engine::log::SetConsoleOutput(true);
  }
  std::string assets() const { return temp_.str() + "/assets"; }

  // Each call rereads the file and writes it back whole, so later edits of one file build on
  // earlier ones. If the callback throws, as Entry and Component do on a wrong name, nothing is
  // written and the test fails. A failed write ends only this function, not the calling test.
  void Edit(const std::string& file, const std::function<void(Json&)>& change) const {
    const std::string path = assets() + "/" + file;
    Json document = Json::parse(*engine::files::ReadAllText(path));
    change(document);
    ASSERT_TRUE(engine::files::WriteAllText(path, document.dump(1)));
  }

  // The entry of an object in a scene's or template's JSON, by path.
  static Json& Entry(Json& document, const std::string& path) {
    // Walks down one name per path part: "SFXController/Music1" is looked up first in the objects,
    // then in that object's children. Among siblings of the same name the last one wins.
    Json* list = &document["objects"];
    Json* found = nullptr;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
      found = nullptr;
      for (Json& entry : *list) {
        if (entry.value("name", "") == name) found = &entry;
      }
      if (!found) throw std::runtime_error("no object " + path);
      // On an entry without children this inserts a null member. Iterating null finds nothing, so
      // a further path part throws, while a caller can still push_back onto it.
      list = &(*found)["children"];
    }
    return *found;
  }
  // Returns the first component of the type, as a reference into the document, so assigning to it
  // changes what Edit writes.
  static Json& Component(Json& entry, const std::string& type) {
    for (Json& component : entry["components"]) {
      if (component["type"] == type) return component;
    }
    throw std::runtime_error("no component " + type);
  }

  // Drops the status; tests that care about it call RunValidate themselves.
  std::string Run() const {
    std::ostringstream out;
    validate::RunValidate(assets(), out);
    return out.str();
  }

  testing_support::TempDir temp_;
};

TEST_F(ValidateTest, TheShippedAssetsHaveNoFaults) {
  std::ostringstream out;
  EXPECT_EQ(validate::RunValidate(CURBSIDE_ASSETS_DIR, out), 0) << out.str();
  EXPECT_NE(out.str().find("validate: no faults"), std::string::npos);
}

// All faults go in before a single run, so this also proves that one fault doesn't stop the search
// for the others.
TEST_F(ValidateTest, EverySeededFaultGetsItsLine) {
  Edit("project.json", [](Json& p) { p["scenes"].push_back("Nowhere"); });
  Edit("scenes/GamePlay.json", [](Json& s) {
    Entry(s, "Analytics")["components"].push_back({{"type", "NoSuchThing"}});
    Component(Entry(s, "GameController"), "KRT_GameController")["Game_Elements"]["Timer"] = "Canvas/NoTimer";
    Component(Entry(s, "SFXController/Music1"), "AudioSource")["clip"] = "no_such_clip";
    Component(Entry(s, "Levels/Level2/Traffic"), "TrafficSystem")["carTemplate"] = "NoCar";
    // The array counts from 0 but the report from 1: levels[3] with Objectives[1] is reported as
    // level 4, objective 2.
    Json& levels = Component(Entry(s, "GameController"), "KRT_GameController")["Levels"];
    levels[2]["PrimaryPlayer"]["SpawnPoint"] = nullptr;  // level 3
    levels[3]["Objectives"][1]["Instruction"] = "Drop them at the Green marker.";  // level 4's is blue
    levels[4]["Objectives"][1]["Instruction"] = "";      // level 5
    levels[5]["isTimeBased"] = true;                     // level 6
    levels[5]["Minutes"] = 0;
    levels[5]["Seconds"] = 0;
    levels[6]["RewardLevels"][1]["MaxTime"] = 75;                    // level 7: 40..75 runs into 70..100
    levels[7]["RewardLevels"][2]["MaxTime"] = 30;                    // level 8: 31..39 has no band
    // One removal gives two expected lines: PlayableLevels still says 30, and a LevelSelection
    // button still starts level 30.
    levels.erase(levels.size() - 1);                                 // no level 30 for its button
    Entry(s, "Levels/Level4/Spawn")["position"] = {-120, 0, -80};    // inside a block
    Entry(s, "Levels/Level9/Finish")["position"] = {2000, 0, 2000};  // far off the lanes
    for (const char* part : {"Pad", "Flag"})  // level 2's instruction names a green flag
      Component(Entry(s, std::string("Levels/Level2/Finish/") + part), "MeshRenderer")["material"]["color"] = {0.8, 0.1, 0.1, 1};
  });
  // Addressed by position: index 3 has to be the AIVehicle component, or the expected line names
  // another type.
  Edit("prefabs/TrafficCar.json", [](Json& t) { t["components"][3]["speeed"] = 4; });
  Edit("scenes/GamePlayNight.json",
       [](Json& s) { Component(Entry(s, "Player"), "Animator")["controller"] = "no_such_controller"; });
  Edit("scenes/LevelSelection.json",
       [](Json& s) { Component(Entry(s, "Canvas/Panels/DayParking/2"), "Text")["text"] = "2"; });
  // The new road lands at the end, so roads[33] below holds while the map has 33 roads of its own.
  // The same goes for scenes[10] in project.json and its ten scenes.
  Edit("maps/city.json", [](Json& m) { m["roads"].push_back({{"id", "A1-Z9"}, {"from", "A1"}, {"to", "Z9"}}); });

  const std::string out = Run();
  const char* const expected[] = {
      "project.json: scenes[10]: scene \"Nowhere\" does not exist",
      "scenes/GamePlay.json: Analytics: unknown component type \"NoSuchThing\"",
      "scenes/GamePlay.json: GameController: KRT_GameController.Game_Elements.Timer:",
      "scenes/GamePlay.json: SFXController/Music1: AudioSource.clip: missing clip \"no_such_clip\"",
      "scenes/GamePlay.json: Levels/Level2/Traffic: TrafficSystem.carTemplate: missing template \"NoCar\"",
      "scenes/GamePlayNight.json: Player: Animator.controller: missing animation controller \"no_such_controller\"",
      "prefabs/TrafficCar.json: TrafficCar: AIVehicle: unknown field \"speeed\"",
      "scenes/GamePlay.json: GameController: level 3: has no spawn point",
      "scenes/GamePlay.json: Levels/Level4/Spawn: spawn point of level 4 is off the road and the lot",
      "scenes/GamePlay.json: GameController: level 2: objective 1: instruction names green but Levels/Level2/Finish is drawn red",
      "scenes/GamePlay.json: GameController: level 4: objective 2: instruction names green but Levels/Level4/DropOff1 is drawn blue",
      "scenes/GamePlay.json: GameController: level 5: objective 2 has an empty instruction",
      "scenes/GamePlay.json: GameController: level 6: countdown is under 1 s",
      "scenes/GamePlay.json: GameController: level 7: reward bands overlap at 70 %",
      "scenes/GamePlay.json: GameController: level 8: reward bands leave 31..39 % without a band",
      "scenes/GamePlay.json: Levels/Level9/Finish: cannot be reached along the lanes from the spawn of level 9",
      "scenes/GamePlay.json: GameController: PlayableLevels is 30 but only 29 levels are defined",
      "scenes/LevelSelection.json: Canvas/Panels/DayParking/15: starts level 30 of GamePlay, which has no such level",
      "scenes/LevelSelection.json: Canvas/Panels/DayParking/2: is labelled 2 but starts level 17",
      "maps/city.json: roads[33] \"A1-Z9\": ends at unknown node \"Z9\"; skipped",
  };
  for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << "missing: " << line << "\n" << out;
  std::ostringstream ignored;
  // The status is 1 however many faults were found; it is not a count.
  EXPECT_EQ(validate::RunValidate(assets(), ignored), 1);
}

// Parking zones a car cannot use, or whose customers cannot reach the car's handles (on its
// right as it faces the stop line): each gets its line, and the zones around them none.
TEST_F(ValidateTest, LotZonesACarOrItsCustomersCannotUseAreReported) {
  Edit("scenes/GamePlay.json", [](Json& s) {
    Entry(s, "Levels/Level17/DropOff1")["position"] = {-76.2, 0, -5.75};  // onto the map's parked car in T4
    // A car parked over the line of the bay right of level 16's pick-up, F7, crowding its handle side.
    Entry(s, "Levels/Level16")["children"].push_back(Json::parse(R"({"name": "Blocker", "position": [-66.6, 0, -39.25],
        "children": [{"name": "Body", "scale": [1.9, 1.1, 4.3], "components": [{"type": "BoxCollider"}]}]})"));
    // Rider2 stays where it is, as the control for the check at the end.
    for (Json& rider : Entry(s, "Levels/Level22/Customers")["children"]) {
      if (rider["name"] == "Rider1") rider["position"] = {43.8, 0, 1.75};  // on the road side of the spot
    }
  });
  const std::string out = Run();
  const char* const expected[] = {
      "scenes/GamePlay.json: Levels/Level17/DropOff1: zone of level 17 holds a parked car: no car fits in it",
      "scenes/GamePlay.json: Levels/Level16/PickUp1: pick-up of level 16 has a parked car on the handle side",
      "scenes/GamePlay.json: Levels/Level22/Customers/Rider1: customer of level 22 waits across the car from its handles",
  };
  for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << "missing: " << line << "\n" << out;
  // The trailing colon limits a match to that very object, while the trailing slash covers
  // everything beneath level 18, which no edit touches.
  for (const char* clean : {"Levels/Level16/DropOff1:", "Levels/Level22/Customers/Rider2:", "Levels/Level18/"}) {
    EXPECT_EQ(out.find(clean), std::string::npos) << clean << "\n" << out;
  }
}

}  // namespace
