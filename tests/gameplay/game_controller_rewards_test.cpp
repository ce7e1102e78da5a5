/*
 * Checks what a win is worth: the graded reward bands, the cash paid, the next level unlocked and
 * what reaches the disk. Grading and payment are separate, as GiveRewards only logs and remembers
 * a reward while the cash arrives through TaskComplete. City levels are cut to one objective
 * before Init so that one completed task wins. Preferences and save data persist between the
 * levels a test plays, so starting values are set before the level is loaded.
 */
#include <gtest/gtest.h>

#include "gameplay/gameplay_scene_fixture.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "state/krt_save_load.h"

namespace {

using testing_support::GameplaySceneTest;
using ControllerRewardsTest = GameplaySceneTest;

TEST_F(ControllerRewardsTest, BandsMatchingTheShareOfTimeLeftAreLoggedInOrder) {
  struct Case {
    float timeLeft;  // of 60 s
    bool firstBand;  // 80..100
    bool secondBand; // 0..79
  };
  // Shares of 60 s: 49 is about 81.7 percent and falls in the first band, 47 is about 78.3 and
  // falls in the second; 60 and 0 are the outer ends, 100 and 0 percent.
  const Case cases[] = {{49, true, false}, {47, false, true}, {60, true, false}, {0, false, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.timeLeft);
    KRT_GameController& c = StartLevel(16);
    // Removes the lines of the previous case, which would otherwise satisfy the checks below.
    log_.Clear();
    c.LevelTime = test.timeLeft;
    c.GiveRewards();
    EXPECT_EQ(log_.Contains(engine::LogLevel::Info, "Reward # 0-> 50 Coins"), test.firstBand);
    EXPECT_EQ(log_.Contains(engine::LogLevel::Info, "Reward # 1-> 1 Other"), test.firstBand);
    EXPECT_EQ(log_.Contains(engine::LogLevel::Info, "Reward # 0-> 10 Coins"), test.secondBand);
    // The last reward of the matching band is kept: the first band lists 50 and then 1, so 1
    // remains, and the second lists just 10.
    EXPECT_EQ(c.LastReward(), test.firstBand ? 1 : 10);
  }
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 0) << "grading credits nothing";
}

TEST_F(ControllerRewardsTest, EachWinPaysOneOrTwoHundred) {
  engine::Prefs::SetInt("Cash", 1000);
  bool saw100 = false, saw200 = false;
  // Twelve fixed seeds make the run repeatable while giving both amounts a chance to occur. The
  // cash keeps growing from level to level, so the balance is read anew before each win.
  for (int seed = 1; seed <= 12; ++seed) {
    engine::Random::Seed(static_cast<uint64_t>(seed));
    const int before = engine::Prefs::GetInt("Cash");
    KRT_GameController& c = StartLevel(2);
    c.Levels[1].Objectives.resize(1);  // one task wins
    c.Init();
    GameManager::Instance().TaskComplete();
    const int paid = engine::Prefs::GetInt("Cash") - before;
    ASSERT_TRUE(paid == 100 || paid == 200) << paid;
    (paid == 100 ? saw100 : saw200) = true;
    EXPECT_EQ(c.Game_Elements.CashText->text, std::to_string(before + paid));
  }
  EXPECT_TRUE(saw100 && saw200);
}

TEST_F(ControllerRewardsTest, OnlyTheHighestOpenLevelOfTheModeUnlocksTheNext) {
  struct Case {
    int mode;
    int level;
    // A pointer to member lets one loop body set and check whichever mode's counter the case
    // names.
    int32_t SaveData::*counter;
    int start;
    int expected;
  };
  // A counter rises when it equals the level won: 2 becomes 3, but 5 stays 5 because level 2 was
  // already passed. The fourth case wins in mode 1 and checks that mode 0's counter stays put, and
  // the last shows that mode 0 raises nothing at level 17.
  const Case cases[] = {
      {0, 2, &SaveData::Level, 2, 3},   {0, 2, &SaveData::Level, 5, 5},
      {1, 2, &SaveData::Level2, 2, 3},  {1, 2, &SaveData::Level, 2, 2},
      {2, 17, &SaveData::Level3, 17, 18}, {3, 17, &SaveData::Level4, 17, 18},
      {0, 17, &SaveData::Level3, 17, 17},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << test.mode << " level " << test.level << " start " << test.start);
    // The save data must exist before its counter is written on the next line.
    InitializeGame();
    SaveData::Instance.get()->*test.counter = test.start;
    KRT_GameController& c = StartLevel(test.level, test.mode);
    if (test.level <= 15) {
      c.Levels[static_cast<size_t>(test.level - 1)].Objectives.resize(1);  // one task wins
      c.Init();
    }
    GameManager::Instance().TaskComplete();
    Seconds(0.1f);
    EXPECT_EQ(SaveData::Instance.get()->*test.counter, test.expected);
    // The file is examined just for the cases that unlock a level.
    if (test.expected != test.start) {
      const auto text = engine::files::ReadAllText(KRT_SaveLoad::GetSavePath());
      ASSERT_TRUE(text);
      EXPECT_NE(text->find(std::to_string(test.expected)), std::string::npos) << "saved";
    }
  }
}

}  // namespace

namespace {

// A kill right after the unlock is saved must not find the level open and the cash unpaid.
TEST_F(ControllerRewardsTest, AWinPutsItsCashOnDiskTogetherWithTheUnlock) {
  InitializeGame();
  SaveData::Instance->Level = 2;
  engine::Prefs::SetInt("Cash", 500);
  KRT_GameController& c = StartLevel(2);
  c.Levels[1].Objectives.resize(1);  // one task wins
  c.Init();

  // No frame is run between this call and the reads below, so both files must be written inside
  // the call itself.
  GameManager::Instance().TaskComplete();  // the win, before the frame ends

  const auto save = engine::files::ReadAllText(KRT_SaveLoad::GetSavePath());
  ASSERT_TRUE(save);
  ASSERT_NE(save->find("\"Level\": 3"), std::string::npos) << "the unlock is on disk";
  const auto prefs = engine::files::ReadAllText(engine::Prefs::FilePath());
  ASSERT_TRUE(prefs);
  // The payment is random, 100 or 200, so the file is compared with the balance in memory; the
  // check after it rules out an unpaid 500.
  EXPECT_NE(prefs->find("\"Cash\": " + std::to_string(engine::Prefs::GetInt("Cash"))), std::string::npos) << *prefs;
  EXPECT_GT(engine::Prefs::GetInt("Cash"), 500);
}

}  // namespace
