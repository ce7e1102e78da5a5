/*
 * Runs the scene start steps and the progress reset on a started runtime, then judges them by the
 * log, the in-memory record, the save file and the preferences. Where the setup itself saves or
 * loads, the log is cleared afterwards, so the counts cover just the steps under test. The
 * Initialized flag links the cases: once it is set, further scene starts must not load again.
 */
#include "state/first_start.h"

#include "platform/audio.h"
#include "platform/time.h"
#include "state/preference_keys.h"
#include "state_fixture.h"

namespace {

using engine::LogLevel;
using state_testing::StateTest;

class FirstStartTest : public StateTest {
 protected:
  // Sums both success messages, so a load counts whether it restored a save or created fresh
  // progress.
  size_t Loads() const {
    return log_.Count(LogLevel::Info, "Game Load Successful --> ") +
           log_.Count(LogLevel::Info, "New Game Creation Successful --> ");
  }
};

TEST_F(FirstStartTest, SceneStartStepsLoadProgressOncePerRun) {
  StartRuntime();
  SaveData saved(false, 4, 12);
  SaveData::Instance = std::make_unique<SaveData>(saved);
  KRT_SaveLoad::SaveProgress();
  SaveData::Instance.reset();
  log_.Clear();

  RunSceneStartSteps();
  ASSERT_TRUE(SaveData::Instance);
  SaveData::Instance->Level = 9;  // unsaved change in memory: a second load would lose it
  RunSceneStartSteps();

  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_EQ(Loads(), 1u);
  EXPECT_EQ(SaveData::Instance->Level, 9);
  EXPECT_EQ(SaveData::Instance->Coins, 12);
}

TEST_F(FirstStartTest, SceneStartStepsRestoreTimeAndSound) {
  StartRuntime();
  // Marks the run as already loaded, which is why no load is expected below.
  GameManager::Instance().Initialized = true;
  engine::Time::set_timeScale(0);
  engine::AudioListener::set_pause(true);

  RunSceneStartSteps();

  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(Loads(), 0u);
}

TEST_F(FirstStartTest, ResetRewritesFreshProgressButKeepsPreferencesAndRemoveAds) {
  StartRuntime();
  InitializeGame();
  SaveData::Instance->Level = 7;
  SaveData::Instance->Coins = 300;
  SaveData::Instance->RemoveAds = true;
  KRT_SaveLoad::SaveProgress();
  pref_keys::Cash.Set(500);
  vehicle_purchase::MarkUnlocked("Pickup");
  log_.Clear();

  ResetProgress();

  SaveData fresh;
  fresh.RemoveAds = true;
  // The hash is taken with RemoveAds already true, at level 1 with 0 coins; hashing a plain
  // default record would not match.
  fresh.hashOfSaveData = KRT_SaveLoad::HashGenerator(SaveDataToCanonicalText(SaveData(true, 1, 0)));
  EXPECT_EQ(*SaveData::Instance, fresh);
  EXPECT_EQ(SaveFileText(), SaveDataToCanonicalText(fresh));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "New Game Creation Successful --> " + SavePath()));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(pref_keys::Cash.Get(), 500);
  EXPECT_TRUE(vehicle_purchase::IsUnlocked("Pickup"));
  EXPECT_TRUE(GameManager::Instance().Initialized);
}

}  // namespace
