/*
 * Turns a level's time limit into whole seconds and clock text, and tells the engine's registry
 * which named fields scene files may fill in the level records. The two helpers keep no state and
 * depend only on their arguments. Registration runs from the smallest records up to the ones that
 * contain them, and it has to happen before a scene that uses these records is loaded.
 */
#include "gameplay/level_model.h"

#include <algorithm>
#include <limits>

#include <spdlog/fmt/fmt.h>

#include "platform/registry.h"

int32_t LevelTimeInSeconds(const Level_Data& level) {
  // Widened before the multiplication, so large scene values cannot overflow on the way:
  // 40,000,000 minutes make 2,400,000,000 seconds, which the clamp below then lowers to
  // 2,147,483,647.
  const int64_t seconds = int64_t{level.Minutes} * 60 + level.Seconds;
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Two digits are a minimum width, not a limit: 125 gives "02:05", while 6000 gives "100:00".
std::string ClockText(int32_t seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

// The quoted names are the keys looked up for scene data, so renaming a member is harmless as long
// as its string stays the same.
void RegisterLevelModelTypes() {
  using engine::RegisterRecord;
  engine::RegisterEnum<RewardTypes>("RewardTypes", {{"Coins", 0}, {"Other", 1}});

  // Element records first, so the lists that hold them report their names.
  RegisterRecord<PlayerSpawn>("PlayerSpawn").Field("SpawnPoint", &PlayerSpawn::SpawnPoint);
  RegisterRecord<ItemSpawner>("ItemSpawner")
      .Field("Item", &ItemSpawner::Item)
      .Field("SpawnPoint", &ItemSpawner::SpawnPoint);
  RegisterRecord<Objectives_Info>("Objectives_Info")
      .Field("FinishPoint", &Objectives_Info::FinishPoint)
      .Field("Instruction", &Objectives_Info::Instruction);
  RegisterRecord<Reward_Info>("Reward_Info")
      .Field("RewardType", &Reward_Info::RewardType)
      .Field("RewardAmount", &Reward_Info::RewardAmount);
  // RewardInfo is a list of Reward_Info, which is why that record and its RewardTypes enumeration
  // are registered above.
  RegisterRecord<Reward_Data>("Reward_Data")
      .Field("MinTime", &Reward_Data::MinTime)
      .Field("MaxTime", &Reward_Data::MaxTime)
      .Field("RewardInfo", &Reward_Data::RewardInfo);
  // Uses four of the records above: PlayerSpawn directly, and ItemSpawner, Objectives_Info and
  // Reward_Data as lists.
  RegisterRecord<Level_Data>("Level_Data")
      .Field("LevelObject", &Level_Data::LevelObject)
      .Field("PrimaryPlayer", &Level_Data::PrimaryPlayer)
      .Field("Items", &Level_Data::Items)
      .Field("Objectives", &Level_Data::Objectives)
      .Field("isTimeBased", &Level_Data::isTimeBased)
      .Field("Minutes", &Level_Data::Minutes)
      .Field("Seconds", &Level_Data::Seconds)
      .Field("GiveReward", &Level_Data::GiveReward)
      .Field("RewardLevels", &Level_Data::RewardLevels);
  RegisterRecord<GameOver>("GameOver").Field("Icon", &GameOver::Icon).Field("Reason", &GameOver::Reason);
  RegisterRecord<Game_Dialogues>("Game_Dialogues")
      .Field("LevelComplete", &Game_Dialogues::LevelComplete)
      .Field("FinalComplete", &Game_Dialogues::FinalComplete)
      .Field("LevelFailed", &Game_Dialogues::LevelFailed)
      .Field("ReasonObject", &Game_Dialogues::ReasonObject)
      .Field("GameOverLogo", &Game_Dialogues::GameOverLogo)
      .Field("GameOverText", &Game_Dialogues::GameOverText)
      .Field("GameExit", &Game_Dialogues::GameExit)
      .Field("PauseMenu", &Game_Dialogues::PauseMenu)
      .Field("HelpScreen", &Game_Dialogues::HelpScreen)
      .Field("LoadingScreen", &Game_Dialogues::LoadingScreen)
      .Field("Timer", &Game_Dialogues::Timer)
      .Field("Timer_txt", &Game_Dialogues::Timer_txt)
      .Field("InstructionText", &Game_Dialogues::InstructionText)
      .Field("Mobile", &Game_Dialogues::Mobile)
      .Field("Mobilemessage", &Game_Dialogues::Mobilemessage)
      .Field("AcceptButton", &Game_Dialogues::AcceptButton)
      .Field("AcceptButton1", &Game_Dialogues::AcceptButton1)
      .Field("minimap", &Game_Dialogues::minimap)
      .Field("hitbtn", &Game_Dialogues::hitbtn)
      .Field("CashText", &Game_Dialogues::CashText)
      .Field("parkingenv", &Game_Dialogues::parkingenv)
      .Field("CityEnv", &Game_Dialogues::CityEnv);
  RegisterRecord<SFX_Objects>("SFX_Objects")
      .Field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
      .Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
      .Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
      .Field("CountDown", &SFX_Objects::CountDown);
}
