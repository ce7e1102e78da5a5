#pragma once
// The game-state singleton: carries the chosen level and the running level's status across
// scene loads, and forwards objective and failure reports to the gameplay controller.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class LevelCheckTarget;

class GameManager {
 public:
  static constexpr const char* kControllerTag = "GameController";
  static constexpr const char* kLoose = "Loose";

  // Created on first use, kept until the process ends.
  static GameManager& Instance();

  bool Initialized = false;
  int32_t CurrentLevel = 1;
  int32_t CurrentPlayer = 1;
  std::string GameStatus;  // empty while the level runs, "Loose" once it is lost
  int32_t Objectives = 0;
  bool SessionAd = false;

  void TaskComplete();
  void GameLoose(int32_t reasonIndex);
  void PauseTimer();
  void ResumeTimer();
  void UpdateInventory() {}

  // A new run (game::ResetForNewRun) starts from a fresh singleton.
  static void ResetForNewRun();

 private:
  GameManager() = default;
  // The controller on the tagged object at the moment of the call; none (with a warning
  // naming `operation`) outside the gameplay scenes.
  static LevelCheckTarget* FindController(std::string_view operation);

  static std::unique_ptr<GameManager> instance;
};
