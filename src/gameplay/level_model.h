#pragma once
// The level records of a gameplay scene and its fixed UI and sound objects. Plain data that
// the level designer fills in the scene; the gameplay controller reads it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "state/scenes.h"

enum class RewardTypes : int32_t { Coins = 0, Other = 1 };

struct PlayerSpawn {
  engine::Ref<engine::Transform> SpawnPoint;
};

struct ItemSpawner {
  engine::Ref<engine::GameObject> Item;
  engine::Ref<engine::Transform> SpawnPoint;
};

struct Objectives_Info {
  engine::Ref<engine::GameObject> FinishPoint;
  std::string Instruction;
};

struct Reward_Info {
  RewardTypes RewardType = RewardTypes::Coins;
  int32_t RewardAmount = 0;
};

// MinTime and MaxTime are inclusive percentages of the level time left.
struct Reward_Data {
  int32_t MinTime = 0;
  int32_t MaxTime = 0;
  std::vector<Reward_Info> RewardInfo;
};

struct Level_Data {
  engine::Ref<engine::GameObject> LevelObject;
  PlayerSpawn PrimaryPlayer;
  std::vector<ItemSpawner> Items;
  std::vector<Objectives_Info> Objectives;
  bool isTimeBased = false;
  int32_t Minutes = 0;
  int32_t Seconds = 0;
  bool GiveReward = false;
  std::vector<Reward_Data> RewardLevels;
};

// One failure reason, picked by the reason index of the failure report.
struct GameOver {
  engine::Sprite Icon;
  std::string Reason;
};

struct Game_Dialogues {
  engine::Ref<engine::GameObject> LevelComplete;
  engine::Ref<engine::GameObject> FinalComplete;
  engine::Ref<engine::GameObject> LevelFailed;
  engine::Ref<engine::GameObject> ReasonObject;
  engine::Ref<engine::Image> GameOverLogo;
  engine::Ref<engine::Text> GameOverText;
  engine::Ref<engine::GameObject> GameExit;
  engine::Ref<engine::GameObject> PauseMenu;
  engine::Ref<engine::GameObject> HelpScreen;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> Timer;
  engine::Ref<engine::Text> Timer_txt;
  engine::Ref<engine::Text> InstructionText;
  engine::Ref<engine::GameObject> Mobile;
  engine::Ref<engine::Text> Mobilemessage;
  engine::Ref<engine::GameObject> AcceptButton;
  engine::Ref<engine::GameObject> AcceptButton1;
  engine::Ref<engine::GameObject> minimap;
  engine::Ref<engine::GameObject> hitbtn;
  engine::Ref<engine::Text> CashText;
  engine::Ref<engine::GameObject> parkingenv;
  engine::Ref<engine::GameObject> CityEnv;
};

struct SFX_Objects {
  std::vector<engine::Ref<engine::GameObject>> BGMusicLoops;
  engine::AudioClip LevelCompleteSFX;
  engine::AudioClip LevelFailedSFX;
  engine::Ref<engine::GameObject> CountDown;
};

// Minutes × 60 + Seconds, held within 32 bits whatever the scene data says.
int32_t LevelTimeInSeconds(const Level_Data& level);

// The timer's text for whole seconds: "MM:SS", minutes and seconds in two digits each.
std::string ClockText(int32_t seconds);

// Registers the records and enumerations above so scene files can fill them.
void RegisterLevelModelTypes();
