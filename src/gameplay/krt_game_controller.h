#pragma once
// Runs one level of a gameplay scene: start-up and activation, the countdown, the level check
// and the outcome panels, rewards and unlocking.
#include <string>
#include <vector>

#include "gameplay/level_model.h"
#include "platform/behaviour.h"
#include "platform/sequence.h"
#include "state/level_check_target.h"

class KRT_GameController : public engine::Behaviour, public LevelCheckTarget {
 public:
  // Set at scene start, unconditionally; the hazards and parking zones use it.
  static engine::Ref<KRT_GameController> instance;
  // Set at creation, only when no live controller holds it.
  static engine::Ref<KRT_GameController> Instance;

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::GamePlay;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  int32_t PlayableLevels = 30;
  std::vector<Level_Data> Levels;
  bool ReasonBased = false;
  std::vector<GameOver> States;
  float GameWinDelay = 0;
  float GameLooseDelay = 0;
  int32_t SequenceID = 0;

  int32_t currentLevel = 0;
  int32_t FinishCount = 0;
  bool TimerPaused = false;
  int32_t StartLevel = 1;
  int32_t ObjectivesLeft = 0;
  float LevelTime = 0;

  // Lifecycle.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // The back key leaves the pause panel; where there is one (a phone, the desktop window) it
  // also pauses a running level, and so does losing the window's focus.
  // A full-screen ad on screen holds the level: time and sound stop until it closes.
  void Update() override;

  // Start-up and activation.
  void Init();
  void InitializeGame();
  void InitializeLevel();
  void ActivateLevel();
  void LevelSpecificDecisions();
  void InitializeAudio(engine::GameObject* obj, const std::string& name);
  void ActivateFinishPoint();
  void ShowInstruction();
  void SetItemPosition(engine::GameObject* Item, engine::Transform* Position);
  void SpecifyCurrentLevel();

  // Countdown, level check and outcome.
  void GameTimer();
  void OnLevelCheck(int reasonIndex) override;
  void SetTimerPaused(bool paused) override { TimerPaused = paused; }
  engine::Sequence OnLevelStatus();
  void SetGameOverReason(int reasonIndex);
  void DisableAudio();
  // The obstacles' fifth bump: the failure panel without a loss report, and the level ends
  // there, so neither the countdown nor a later task can decide it again.
  void ShowBumpFailure();
  // Plays a clip once on the level's sound-effect source (the hazards' and zones' sounds too);
  // a clip with no name plays nothing.
  void PlayOnFx(const engine::AudioClip& clip);
  void PauseGame();
  void ResumeGame();
  bool Paused() const { return paused_; }
  bool HeldByAd() const { return adHold_; }
  bool OutcomeDecided() const { return outcomeDecided_; }
  void RetryLevel();
  void NextLevel();
  void NightNextLevel();
  void MainMenu();
  engine::Sequence LoadingWait(int index);
  // The player is on the way out (the menu, a retry, the garage): the countdown stops, later
  // level checks change nothing and the outcome does not freeze time, since every way out
  // waits in scaled time. A frozen outcome panel is thawed.
  void LeaveLevel();

  // The phone call's answers: release the car held by the ring; show the second pick-up.
  void resume();
  void seconndaccept();

  // Rewards and unlocking.
  void GiveRewards();
  void CalculateRewardAmount(int index);
  void PayCompletionCash();
  void UpdateLevel();
  void UpdateLevel2();

  // Read-only views for reports and tests.
  const std::string& TimeText() const { return time_; }
  int32_t LastReward() const { return reward_; }
  float TimePercent() const { return TimePerct_; }
  int32_t Currency() const { return currerncy_; }
  bool TimerEnabled() const { return isTimerEnabled_; }

 private:
  // The running level's record; none when `currentLevel` names no entry.
  Level_Data* CurrentLevelData();
  // False, with an error naming the level, when the scene holds nothing playable for it.
  bool HasUsableLevelData();
  // A city level waits for the player to get in: until then the timer shows the whole
  // countdown to come (hidden for an untimed level), not the scene's placeholder.
  void ShowCountdownToCome();
  void LoadNext(const char* sceneName);
  void LeavePause();
  // The level is over: the car's engine falls silent with the music, so the outcome panels
  // are not played over by it, and the car no longer shows that it waits for its driver.
  void QuietTheCars();
  // Stops the level while a full-screen ad covers it and restores it after; the pause panel
  // and the ways out keep their own hold on time, though the sound holds under the ad there too.
  void HoldUnderFullScreenAd();

  engine::Ref<engine::GameObject> PlayerMain_;
  engine::Ref<engine::GameObject> AudioSource_Parent_;
  engine::Ref<engine::GameObject> FX_AudioSource_;
  int32_t minutes_ = 0;
  int32_t seconds_ = 0;
  std::string time_;
  int32_t reward_ = 0;
  bool focusedLastFrame_ = true;
  float TimePerct_ = 0;
  int32_t currentPlayer_ = 0;
  bool isTimerEnabled_ = false;
  int32_t Rewardamount_ = 0;
  int32_t currerncy_ = 0;
  bool paused_ = false;
  // Set once the level check finds a win or a loss: later checks change nothing.
  bool outcomeDecided_ = false;
  bool leaving_ = false;  // a retry or the way to the menu is loading
  bool left_ = false;     // LeaveLevel ran
  bool adHold_ = false;   // a full-screen ad stopped the level
  bool timeHeld_ = false;  // ... and its time, not only its sound
  float heldTimeScale_ = 1;
  bool heldAudioPause_ = false;
};


