#pragma once
// The first menu scene: makes sure the saved progress is loaded, then moves on after a pause.
#include "platform/behaviour.h"
#include "platform/sequence.h"
#include "state/scenes.h"

class KRT_SplashScreen : public engine::Behaviour {
 public:
  Scenes NextScene = Scenes::MainMenu;
  float WaitTime = 0;

  void Start() override;
  engine::Sequence StartGame();
};
