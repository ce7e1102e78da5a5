/*
 * Fills the singleton, the save record and the preferences, then checks that DumpGameState gathers
 * them into one JSON value, with null for what is not set.
 */
#include "state/game_state_dump.h"

#include "state/preference_keys.h"
#include "state_fixture.h"

namespace {

using engine::Json;

using GameStateDumpTest = state_testing::StateTest;

TEST_F(GameStateDumpTest, ShowsSingletonSaveRecordAndEveryKey) {
  GameManager::Instance().CurrentLevel = 4;
  GameManager::Instance().GameStatus = "Loose";
  SaveData::Instance = std::make_unique<SaveData>(false, 3, 7);
  pref_keys::Cash.Set(250);
  pref_keys::talvek.Set(1);
  vehicle_purchase::MarkUnlocked("Pickup");

  const Json dump = DumpGameState({"Pickup", "Sedan"});

  EXPECT_EQ(dump["GameManager"]["CurrentLevel"], 4);
  EXPECT_EQ(dump["GameManager"]["GameStatus"], "Loose");
  EXPECT_EQ(dump["SaveData"], SaveDataToJson(*SaveData::Instance));
  const Json& prefs = dump["Prefs"];
  // Each known key has an entry whether it was written or not, so an unset one shows as null
  // instead of going missing.
  EXPECT_EQ(prefs.size(), pref_keys::kIntegerKeys.size());
  EXPECT_EQ(prefs["Cash"], 250);
  EXPECT_EQ(prefs["talvek"], 1);
  EXPECT_TRUE(prefs["DayNight"].is_null());  // never written
  EXPECT_EQ(dump["VehiclePrefs"]["Pickup"], "Unlocked");
  // Sedan was asked for but never unlocked, so it is listed with null.
  EXPECT_TRUE(dump["VehiclePrefs"]["Sedan"].is_null());
}

TEST_F(GameStateDumpTest, NoSaveRecordAndRunningLevelShowAsNull) {
  const Json dump = DumpGameState();
  EXPECT_TRUE(dump["SaveData"].is_null());
  EXPECT_TRUE(dump["GameManager"]["GameStatus"].is_null());
}

}  // namespace
