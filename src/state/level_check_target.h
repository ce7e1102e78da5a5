#pragma once
// What the game-state singleton needs from the gameplay controller, so state does not depend
// on gameplay. The controller behaviour on the object tagged "GameController" implements it.

class LevelCheckTarget {
 public:
  virtual ~LevelCheckTarget() = default;
  // Arms the next objective, wins or loses; reasonIndex picks the failure reason.
  virtual void OnLevelCheck(int reasonIndex) = 0;
  // The level timer skips its ticks while paused.
  virtual void SetTimerPaused(bool paused) = 0;
};
