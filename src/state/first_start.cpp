/*
 * Puts the global save record and the initialised flag in place for the scenes. A record has to be
 * current before LoadProgress, which reads the file into it or, with no file, saves it as a new
 * one.
 */
#include "state/first_start.h"

#include <memory>

#include "platform/audio.h"
#include "platform/time.h"
#include "state/game_manager.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"

void InitializeGame() {
  SaveData::Instance = std::make_unique<SaveData>();
  KRT_SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
}

void InitializeGameIfNeeded() {
  if (!GameManager::Instance().Initialized) InitializeGame();
}

void RunSceneStartSteps() {
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  InitializeGameIfNeeded();
}

void ResetProgress() {
  // Remove-ads is something the player chose (bought), not progress: it outlives the reset.
  const bool removeAds = SaveData::Instance && SaveData::Instance->RemoveAds;
  SaveData::Instance.reset();
  KRT_SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->RemoveAds = removeAds;
  // The file is gone, so this writes the current record out; RemoveAds must be restored before it.
  KRT_SaveLoad::LoadProgress();
}
