// Grading a win by the time left, the completion cash and unlocking the next level.
#include <spdlog/fmt/fmt.h>

#include "gameplay/krt_game_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "state/cash.h"
#include "state/krt_save_load.h"
#include "state/preference_keys.h"
#include "state/save_data.h"

namespace {
const char* RewardTypeName(RewardTypes type) { return type == RewardTypes::Coins ? "Coins" : "Other"; }
}  // namespace

void KRT_GameController::GiveRewards() {
  Level_Data* level = CurrentLevelData();
  if (!level || level->RewardLevels.empty()) {
    engine::log::Error("No rewards have been defined in the inspector !");
    return;
  }
  for (size_t i = 0; i < level->RewardLevels.size(); ++i) CalculateRewardAmount(static_cast<int>(i));
}

// Grades one band by the share of time left, with both limits inclusive. With 45 of 120 seconds
// left, 37.5 is cut to 37, so a band from 30 to 37 matches and one from 38 to 60 does not. Bands
// that overlap can both match.
void KRT_GameController::CalculateRewardAmount(int index) {
  Level_Data* level = CurrentLevelData();
  if (!level || index < 0 || index >= static_cast<int>(level->RewardLevels.size())) return;
  const int total = LevelTimeInSeconds(*level);
  if (total <= 0) {
    // A level time of zero would divide by zero; such a level cannot be graded.
    engine::log::Error(fmt::format("Level {} has no level time; its rewards cannot be graded", currentLevel));
    return;
  }
  TimePerct_ = LevelTime / static_cast<float>(total) * 100.0f;
  const int percent = static_cast<int>(TimePerct_);
  const Reward_Data& band = level->RewardLevels[static_cast<size_t>(index)];
  if (percent < band.MinTime || percent > band.MaxTime) return;
  for (size_t j = 0; j < band.RewardInfo.size(); ++j) {
    const Reward_Info& entry = band.RewardInfo[j];
    // Overwritten per entry, so after a band with amounts 50 and 20 it holds 20.
    reward_ = entry.RewardAmount;
    if (entry.RewardType == RewardTypes::Coins || entry.RewardType == RewardTypes::Other) {
      engine::log::Info(fmt::format("Reward # {}-> {} {}", j, reward_, RewardTypeName(entry.RewardType)));
    }
  }
}

// Adds 100 times the draw, so a draw of 2 adds 200, and shows what cash::Add returns.
// OnLevelStatus flushes the preferences later.
void KRT_GameController::PayCompletionCash() {
  const int32_t draw = engine::Random::Range(1, 3);
  currerncy_ = cash::Add(100 * draw);
  if (engine::Text* text = Game_Elements.CashText.get()) text->text = std::to_string(currerncy_);
}

namespace {
int Mode() { return pref_keys::DayNight.Get(); }

// Raises the counter of the mode when the won level is the highest open one of that mode.
void Unlock(int level, int32_t& first, int firstMode, int32_t& second, int secondMode) {
  // The mode decides between the counters when both hold the same level. With first at 4 in
  // firstMode, winning level 4 raises it to 5 and saves, while replaying level 3 changes nothing.
  if (level == first && Mode() == firstMode) {
    ++first;
    KRT_SaveLoad::SaveProgress();
  } else if (level == second && Mode() == secondMode) {
    ++second;
    KRT_SaveLoad::SaveProgress();
  }
}
}  // namespace

// Serves levels outside the parking lot in modes 0 and 1; without a save record nothing is
// unlocked.
void KRT_GameController::UpdateLevel() {
  SaveData* save = SaveData::Instance.get();
  if (!save) {
    engine::log::Error("No save record; the next level stays locked");
    return;
  }
  Unlock(currentLevel, save->Level, 0, save->Level2, 1);
}

// Same path for parking-lot levels, whose counters belong to modes 2 and 3.
void KRT_GameController::UpdateLevel2() {
  SaveData* save = SaveData::Instance.get();
  if (!save) {
    engine::log::Error("No save record; the next level stays locked");
    return;
  }
  Unlock(currentLevel, save->Level3, 2, save->Level4, 3);
}
