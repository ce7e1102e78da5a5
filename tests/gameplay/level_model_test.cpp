/*
 * Writes small scene files, loads them through the type registry and checks what arrives in the
 * level records. Load registers the types, places a LevelHolder with the given values in a scene,
 * starts the runtime and returns the loaded component. The tests cover complete, empty and faulty
 * values. Two more work without a scene, on the scene names and on the level time.
 */
#include "gameplay/level_model.h"

#include <limits>

#include "platform/registry.h"
#include "support/engine_fixture.h"

namespace {

using engine::Json;

// Holds the level model the way the gameplay controller will.
class LevelHolder : public engine::Behaviour {
 public:
  std::vector<Level_Data> Levels;
  Game_Dialogues Dialogues;
  SFX_Objects Sounds;
  std::vector<GameOver> States;
  // A known starting value, so a failed read can be told apart from a successful one.
  Scenes NextScene = Scenes::SplashScreen;
};

class LevelModelTest : public testing_support::EngineTest {
 protected:
  // The order matters: the types must be registered before the scene is loaded, and the scene and
  // project files written before the runtime starts. The result refers to a component owned by the
  // loaded scene.
  LevelHolder& Load(const Json& holder) {
    engine::RegisterUiTypes();
    RegisterScenesEnum();
    RegisterLevelModelTypes();
    engine::RegisterComponent<LevelHolder>("LevelHolder")
        .Field("Levels", &LevelHolder::Levels)
        .Field("Dialogues", &LevelHolder::Dialogues)
        .Field("Sounds", &LevelHolder::Sounds)
        .Field("States", &LevelHolder::States)
        .Field("NextScene", &LevelHolder::NextScene);
    // Copied because the argument is const and the loader needs the type name alongside the
    // values.
    Json component = holder;
    component["type"] = "LevelHolder";
    // These objects are the targets for the paths used in the tests, such as Level1/Spawn. Logo
    // and Clock carry an Image and a Text because some members refer to a component, not to the
    // object.
    WriteScene("GamePlay",
               Json::array({
                   {{"name", "Level1"}, {"children", Json::array({{{"name", "Spawn"}}, {{"name", "Finish"}}})}},
                   {{"name", "Canvas"},
                    {"children", Json::array({{{"name", "Failed"}},
                                              {{"name", "Logo"}, {"components", Json::array({{{"type", "Image"}}})}},
                                              {{"name", "Clock"}, {"components", Json::array({{{"type", "Text"}}})}}})}},
                   {{"name", "Music"}},
                   {{"name", "Controller"}, {"components", Json::array({component})}},
               }));
    WriteProject({"GamePlay"});
    StartRuntime();
    runtime().LoadSceneImmediately("GamePlay");
    LevelHolder* found = engine::FindObjectOfType<LevelHolder>();
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

TEST_F(LevelModelTest, SceneFileFillsNestedRecordsReferencesAndEnums) {
  // Object and component references are written as paths from the scene root, enum values by name
  // and audio clips as plain names. One finish point is an explicit null, and several members are
  // left out on purpose.
  const Json holder = {
      {"NextScene", "GamePlayNight"},
      {"Levels",
       Json::array({{
           {"LevelObject", "Level1"},
           {"PrimaryPlayer", {{"SpawnPoint", "Level1/Spawn"}}},
           {"Items", Json::array({{{"Item", "Music"}, {"SpawnPoint", "Level1/Spawn"}}})},
           {"Objectives", Json::array({{{"FinishPoint", "Level1/Finish"}, {"Instruction", "Reach the gate"}},
                                       {{"FinishPoint", nullptr}, {"Instruction", "Park"}}})},
           {"isTimeBased", true},
           {"Minutes", 2},
           {"Seconds", 5},
           {"GiveReward", true},
           {"RewardLevels", Json::array({{{"MinTime", 50},
                                          {"MaxTime", 100},
                                          {"RewardInfo", Json::array({{{"RewardType", "Other"}, {"RewardAmount", 200}}})}}})},
       }})},
      {"Dialogues", {{"LevelFailed", "Canvas/Failed"}, {"GameOverLogo", "Canvas/Logo"}, {"Timer_txt", "Canvas/Clock"}}},
      {"Sounds", {{"BGMusicLoops", Json::array({"Music"})}, {"LevelCompleteSFX", "win"}}},
      {"States", Json::array({{{"Icon", "crash"}, {"Reason", "Time is up"}}})},
  };
  LevelHolder& loaded = Load(holder);

  EXPECT_EQ(loaded.NextScene, Scenes::GamePlayNight);
  ASSERT_EQ(loaded.Levels.size(), 1u);
  const Level_Data& level = loaded.Levels[0];
  ASSERT_TRUE(level.LevelObject);
  EXPECT_EQ(level.LevelObject->name(), "Level1");
  ASSERT_TRUE(level.PrimaryPlayer.SpawnPoint);
  EXPECT_EQ(level.PrimaryPlayer.SpawnPoint->name(), "Spawn");
  ASSERT_EQ(level.Items.size(), 1u);
  EXPECT_EQ(level.Items[0].Item->name(), "Music");
  ASSERT_EQ(level.Objectives.size(), 2u);
  EXPECT_EQ(level.Objectives[0].FinishPoint->name(), "Finish");
  // An explicit null loads as an empty reference and does not drop the objective; its instruction
  // is still read.
  EXPECT_FALSE(level.Objectives[1].FinishPoint);
  EXPECT_EQ(level.Objectives[1].Instruction, "Park");
  // 2 minutes and 5 seconds make 2 * 60 + 5 = 125.
  EXPECT_EQ(LevelTimeInSeconds(level), 125);
  ASSERT_EQ(level.RewardLevels.size(), 1u);
  EXPECT_EQ(level.RewardLevels[0].MaxTime, 100);
  ASSERT_EQ(level.RewardLevels[0].RewardInfo.size(), 1u);
  EXPECT_EQ(level.RewardLevels[0].RewardInfo[0].RewardType, RewardTypes::Other);
  EXPECT_EQ(level.RewardLevels[0].RewardInfo[0].RewardAmount, 200);

  EXPECT_EQ(loaded.Dialogues.LevelFailed->name(), "Failed");
  ASSERT_TRUE(loaded.Dialogues.GameOverLogo);
  // The path names an object, and the loader finds the component of the member's type on it.
  EXPECT_EQ(loaded.Dialogues.GameOverLogo->gameObject().name(), "Logo");
  ASSERT_TRUE(loaded.Dialogues.Timer_txt);
  // PauseMenu does not appear in the scene data, so it stays empty, as does the LevelFailedSFX
  // clip below.
  EXPECT_FALSE(loaded.Dialogues.PauseMenu);
  ASSERT_EQ(loaded.Sounds.BGMusicLoops.size(), 1u);
  EXPECT_EQ(loaded.Sounds.LevelCompleteSFX.name, "win");
  EXPECT_FALSE(loaded.Sounds.LevelFailedSFX);
  ASSERT_EQ(loaded.States.size(), 1u);
  EXPECT_EQ(loaded.States[0].Icon.name, "crash");
  EXPECT_EQ(loaded.States[0].Reason, "Time is up");
}

TEST_F(LevelModelTest, MembersLeftEmptyAreNoneFalseZeroOrEmpty) {
  // One empty object in each list still creates one record, whose members then keep their
  // defaults.
  LevelHolder& loaded = Load({{"Levels", Json::array({Json::object()})}, {"States", Json::array({Json::object()})}});

  const Level_Data& level = loaded.Levels.at(0);
  EXPECT_FALSE(level.LevelObject);
  EXPECT_FALSE(level.PrimaryPlayer.SpawnPoint);
  EXPECT_TRUE(level.Items.empty());
  EXPECT_TRUE(level.Objectives.empty());
  EXPECT_FALSE(level.isTimeBased);
  EXPECT_EQ(LevelTimeInSeconds(level), 0);
  EXPECT_FALSE(level.GiveReward);
  EXPECT_TRUE(level.RewardLevels.empty());
  EXPECT_FALSE(loaded.States.at(0).Icon);
  EXPECT_EQ(loaded.States.at(0).Reason, "");
}

TEST_F(LevelModelTest, BadValuesAreReportedAndLeaveTheMemberAsItWas) {
  // Three kinds of bad value: an enum name that is not registered, text where a number belongs,
  // and a path to no object.
  LevelHolder& loaded = Load({{"NextScene", "LevelSelectionNight"},
                              {"Levels", Json::array({{{"Minutes", "two"}, {"Objectives", Json::array({{{"FinishPoint", "Nowhere"}}})}}})}});

  EXPECT_EQ(loaded.NextScene, Scenes::SplashScreen);
  // The record and its objective still exist, so one bad member does not stop its neighbours from
  // being loaded.
  EXPECT_EQ(loaded.Levels.at(0).Minutes, 0);
  EXPECT_FALSE(loaded.Levels.at(0).Objectives.at(0).FinishPoint);
  // At least one error for each of the three bad values; further messages are allowed.
  EXPECT_GE(log_.Count(engine::LogLevel::Error), 3u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Minutes"));
}

TEST_F(LevelModelTest, SceneNamesMatchTheRegisteredValueNames) {
  RegisterScenesEnum();
  RegisterLevelModelTypes();
  const engine::EnumInfo* info = engine::Registry::FindEnum(typeid(Scenes));
  // Stops here if the enum is not registered, since info is dereferenced next.
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->values.size(), 6u);
  // Compares the two name tables value by value, so a scene renamed or reordered in one of them
  // fails here.
  for (const auto& [name, value] : info->values) EXPECT_EQ(SceneName(static_cast<Scenes>(value)), name);
  // One past the last scene: a value outside the enum gives an empty name.
  EXPECT_EQ(SceneName(static_cast<Scenes>(6)), "");
}

// The exact sum, 2147483647 * 60 + 59 = 128849018879, does not fit in 32 bits, so the result is
// held at the largest int32_t and does not wrap round to a negative time.
TEST_F(LevelModelTest, LevelTimeStaysWithin32Bits) {
  Level_Data level;
  level.Minutes = std::numeric_limits<int32_t>::max();
  level.Seconds = 59;
  EXPECT_EQ(LevelTimeInSeconds(level), std::numeric_limits<int32_t>::max());
}

}  // namespace
