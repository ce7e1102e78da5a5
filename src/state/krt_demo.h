#pragma once
// UI controls that forward straight to the game-state singleton.
#include <cstdint>

#include "platform/behaviour.h"

class KRTDemo : public engine::Behaviour {
 public:
  void TaskComplete();
  void GameLoose(int32_t reasonIndex);
  void PauseTimer();
  void ResumeTimer();
};
