/*
 * Owns the game-state singleton and passes gameplay reports on to the level controller. The
 * controller is looked up by tag at each call instead of being cached, so no pointer to it is kept
 * across a scene change. When the lookup fails, the report is dropped with a warning and the state
 * stays as it was.
 */
#include "state/game_manager.h"

#include <spdlog/fmt/fmt.h>

#include "platform/log.h"
#include "platform/object.h"
#include "state/level_check_target.h"

std::unique_ptr<GameManager> GameManager::instance;

GameManager& GameManager::Instance() {
  if (!instance) instance.reset(new GameManager());
  return *instance;
}

// Destroys the old object, so references taken earlier from Instance() must not be used after
// this.
void GameManager::ResetForNewRun() { instance.reset(new GameManager()); }

LevelCheckTarget* GameManager::FindController(std::string_view operation) {
  engine::GameObject* tagged = engine::GameObject::FindWithTag(kControllerTag);
  if (!tagged) {
    engine::log::Warning(fmt::format("GameManager.{}: no active object tagged \"{}\" in this scene; ignored",
                                     operation, kControllerTag));
    return nullptr;
  }
  auto* controller = tagged->GetComponent<LevelCheckTarget>();
  if (!controller) {
    engine::log::Warning(fmt::format("GameManager.{}: object \"{}\" tagged \"{}\" has no game controller; ignored",
                                     operation, tagged->name(), kControllerTag));
  }
  return controller;
}

void GameManager::TaskComplete() {
  LevelCheckTarget* controller = FindController("TaskComplete");
  if (!controller) return;
  // Lowered before the check, so the controller sees the new count. It stops at zero: 1 becomes 0,
  // and a further report leaves 0 but still triggers the check.
  if (Objectives >= 1) --Objectives;
  controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int32_t reasonIndex) {
  if (GameStatus == kLoose) {
    engine::log::Warning("Game loose being called multiple times !");
    return;
  }
  LevelCheckTarget* controller = FindController("GameLoose");
  if (!controller) return;
  // Set only once a controller is found, so a loss reported without one does not block a later
  // report. Set before the call, so a repeated GameLoose from inside OnLevelCheck stops at the
  // guard above.
  GameStatus = kLoose;
  controller->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
  if (LevelCheckTarget* controller = FindController("PauseTimer")) controller->SetTimerPaused(true);
}

void GameManager::ResumeTimer() {
  if (LevelCheckTarget* controller = FindController("ResumeTimer")) controller->SetTimerPaused(false);
}
