// Start-up and level activation of the gameplay controller.
#include <spdlog/fmt/fmt.h>

#include "ads/ad_requests.h"
#include "analytics/game_analytics_initializer.h"
#include "gameplay/krt_game_controller.h"
#include "gameplay/selection_controller.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "state/first_start.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"
#include "state/scenes.h"

// Two references with different timing: Instance is set in Awake if empty, instance only in Start
// once the level data has passed its check. The obstacles and traffic use the second, so they find
// no controller before then.
engine::Ref<KRT_GameController> KRT_GameController::instance;
engine::Ref<KRT_GameController> KRT_GameController::Instance;

// Level numbers count from 1 and Levels from 0, so level 3 reads entry 2. Level 0 or one past the
// end gives null, which callers must check.
Level_Data* KRT_GameController::CurrentLevelData() {
  const int index = currentLevel - 1;
  if (index < 0 || index >= static_cast<int>(Levels.size())) return nullptr;
  return &Levels[static_cast<size_t>(index)];
}

// The tests run in order and the first lack is the one logged. The null test must stay first,
// because the later ones read through the level pointer.
bool KRT_GameController::HasUsableLevelData() {
  const Level_Data* level = CurrentLevelData();
  const char* lack = !level                                   ? "has no entry in Levels"
                     : !level->PrimaryPlayer.SpawnPoint.get() ? "has no player spawn point"
                     : level->Objectives.empty()              ? "has no objectives"
                                                              : nullptr;
  if (!lack) return true;
  engine::log::Error(fmt::format("Level {} {} in scene \"{}\"; back to the level selection", currentLevel, lack,
                                 engine::SceneManager::ActiveSceneName()));
  return false;
}

void KRT_GameController::Awake() {
  if (!Instance) Instance = this;
  currentLevel = GameManager::Instance().CurrentLevel;
}

void KRT_GameController::OnEnable() {
  ad_requests::SetGaid();
}

// Parking-lot levels run Init here; city levels only show their clock, and Init waits until the
// player is in the car. With unusable data it returns before instance is set, so nothing starts in
// a scene that is about to be replaced.
void KRT_GameController::Start() {
  GameManager& game = GameManager::Instance();
  if (!HasUsableLevelData()) {
    // An empty level has no way on: send the player back to choose another.
    const bool night = engine::SceneManager::ActiveSceneName() == "GamePlayNight";
    engine::SceneManager::LoadScene(night ? "LevelSelectionNight" : "LevelSelection");
    return;
  }
  ad_requests::ShowBannerTop();
  pref_keys::talvek.Set(1);
  instance = this;
  if (IsParkingLotLevel(game.CurrentLevel)) {
    engine::SetActive(Game_Elements.minimap, false);
    engine::SetActive(Game_Elements.hitbtn, true);
    engine::SetActive(Game_Elements.parkingenv, true);
    engine::SetActive(Game_Elements.CityEnv, false);
    Init();
    if (SelectionController* spawner = SelectionController::instance.get()) spawner->HandCameraToVehicle();
  } else {
    ShowCountdownToCome();
  }
  // A loss left over from the previous level would stop the countdown and make the next level
  // check count as lost.
  game.GameStatus.clear();
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  if (engine::Text* message = Game_Elements.Mobilemessage.get()) message->text.clear();
  if (auto* analytics = GameAnalyticsInitializer::instance.get()) {
    analytics->StartLevel(game.CurrentLevel, pref_keys::DayNight.Get());
  }
}

// Shows the full time of a timed city level without starting the countdown; LevelSpecificDecisions
// does that later, from Init.
void KRT_GameController::ShowCountdownToCome() {
  const Level_Data* level = CurrentLevelData();
  const bool timed = level && level->isTimeBased;
  engine::SetActive(Game_Elements.Timer, timed);
  engine::Text* text = Game_Elements.Timer_txt.get();
  if (!timed || !text) return;
  text->text = ClockText(LevelTimeInSeconds(*level));
}

// Each step relies on the one before. InitializeLevel hides all finish points before
// LevelSpecificDecisions shows the first, and ActivateLevel sets the time and objective count that
// GameTimer reads once it is started.
void KRT_GameController::Init() {
  if (!GameManager::Instance().Initialized) InitializeGame();
  InitializeLevel();
  ActivateLevel();
  LevelSpecificDecisions();
}

// The leading :: picks the free function; without it the method would call itself without end.
void KRT_GameController::InitializeGame() { ::InitializeGame(); }

// Puts the level in its starting state: time running, panels hidden, finish points off. Missing
// objectives, instructions or rewards are only logged, and the set-up goes on.
void KRT_GameController::InitializeLevel() {
  engine::Time::set_timeScale(1);
  for (const auto* panel : {&Game_Elements.LevelComplete, &Game_Elements.FinalComplete, &Game_Elements.LevelFailed,
                            &Game_Elements.GameExit, &Game_Elements.LoadingScreen, &Game_Elements.PauseMenu,
                            &Game_Elements.HelpScreen}) {
    engine::SetActive(*panel, false);
  }
  Level_Data* level = CurrentLevelData();
  if (!level) {
    engine::log::Error(fmt::format("Level {} has no entry in Levels ({} defined) !", currentLevel, Levels.size()));
  }
  if (level && !level->Objectives.empty()) {
    for (size_t i = 0; i < level->Objectives.size(); ++i) {
      engine::SetActive(level->Objectives[i].FinishPoint, false);
      if (level->Objectives[i].Instruction.empty()) {
        engine::log::Warning(fmt::format("Please write insctruction for Level->{} Objective->{} in the inspector !",
                                         GameManager::Instance().CurrentLevel, i + 1));
      }
    }
  } else {
    engine::log::Error("No Objectives have been defined in the inspector !");
  }
  if (level && level->GiveReward && level->RewardLevels.empty()) {
    engine::log::Error("No Rewards have been defined in the inspector !");
  }
  InitializeAudio(nullptr, "FX_AudioSource");
  // Looked up by name because InitializeAudio returns nothing. If it found no parent and created
  // no source, this may stay empty; PlayOnFx then logs a warning and plays nothing.
  FX_AudioSource_ = engine::GameObject::Find("FX_AudioSource");
}

void KRT_GameController::InitializeAudio(engine::GameObject*, const std::string& name) {
  AudioSource_Parent_ = engine::GameObject::Find("SFXController");
  engine::GameObject* parent = AudioSource_Parent_.get();
  if (!parent) {
    engine::log::Error("No \"SFXController\" object in the scene; level sounds stay silent");
    return;
  }
  engine::GameObject* fx = engine::CreateGameObject(name);
  fx->transform().SetPositionAndRotation(parent->transform().position(), parent->transform().rotation());
  fx->transform().SetParent(&parent->transform());
  fx->AddComponent<engine::AudioSource>()->priority = 128;
}

// Keeps the chosen level's root and destroys the others, so another level cannot be switched on
// later without loading the scene again. Without a matching entry, the objective count and time
// both become 0.
void KRT_GameController::ActivateLevel() {
  for (size_t i = 0; i < Levels.size(); ++i) {
    if (static_cast<int>(i) == currentLevel - 1) {
      engine::SetActive(Levels[i].LevelObject, true);
    } else if (engine::GameObject* root = Levels[i].LevelObject.get()) {
      engine::Destroy(root);
    }
  }
  Level_Data* level = CurrentLevelData();
  const int objectives = level ? static_cast<int>(level->Objectives.size()) : 0;
  GameManager::Instance().Objectives = objectives;
  ObjectivesLeft = objectives;
  LevelTime = level ? static_cast<float>(LevelTimeInSeconds(*level)) : 0;
}

// The timer's first tick comes with no delay, then one follows each second. It counts down only
// while objectives remain, so the count from ActivateLevel must already be in place. CancelInvoke
// stops it when the level is decided or left.
void KRT_GameController::LevelSpecificDecisions() {
  Level_Data* level = CurrentLevelData();
  if (level && !level->Objectives.empty()) ActivateFinishPoint();
  isTimerEnabled_ = level && level->isTimeBased;
  engine::SetActive(Game_Elements.Timer, isTimerEnabled_);
  if (isTimerEnabled_) InvokeRepeating("GameTimer", 0, 1);
}

// FinishCount is the number of objectives shown so far, not the current index. With three
// objectives, the first call shows point 0 and makes it 1; the second hides point 0, shows point 1
// and makes it 2; the third moves on to point 2 and makes it 3. A fourth call hides the last point
// and leaves the count at 3.
void KRT_GameController::ActivateFinishPoint() {
  Level_Data* level = CurrentLevelData();
  if (!level) return;
  const int count = static_cast<int>(level->Objectives.size());
  auto& objectives = level->Objectives;
  if (FinishCount == 0 && count > 0) {
    engine::SetActive(objectives[0].FinishPoint, true);
    ShowInstruction();
  } else if (FinishCount > 0 && FinishCount < count) {
    engine::SetActive(objectives[static_cast<size_t>(FinishCount - 1)].FinishPoint, false);
    engine::SetActive(objectives[static_cast<size_t>(FinishCount)].FinishPoint, true);
    ShowInstruction();
  } else if (FinishCount == count && count > 0) {
    engine::SetActive(objectives.back().FinishPoint, false);
  }
}

void KRT_GameController::ShowInstruction() {
  Level_Data* level = CurrentLevelData();
  if (!level || FinishCount < 0 || FinishCount >= static_cast<int>(level->Objectives.size())) return;
  if (engine::Text* text = Game_Elements.InstructionText.get()) {
    text->text = level->Objectives[static_cast<size_t>(FinishCount)].Instruction;
  }
  // Advances even when there is no text object, because ActivateFinishPoint picks its next step
  // from this count. Calling this method on its own would therefore skip a finish point.
  ++FinishCount;
}

void KRT_GameController::SetItemPosition(engine::GameObject* Item, engine::Transform* Position) {
  if (!Item || !Position) return;
  Item->transform().set_position(Position->position());
  Item->transform().set_rotation(Position->rotation());
}

// currentLevel is a copy taken in Awake, so a later change in GameManager does not show here until
// this runs.
void KRT_GameController::SpecifyCurrentLevel() { currentLevel = GameManager::Instance().CurrentLevel; }
