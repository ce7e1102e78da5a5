#pragma once
// Turns level start, completion and failure into progression events of the analytics SDK.
#include "platform/behaviour.h"

class GameAnalyticsInitializer : public engine::Behaviour {
 public:
  // The last initializer created; callers skip their events when it is none.
  static engine::Ref<GameAnalyticsInitializer> instance;

  void Awake() override;
  void Start() override;

  void StartLevel(int CurrentLevel, int gamemode);
  void CompleteLevel(int CurrentLevel, int gamemode);
  void FailLevel(int CurrentLevel, int gamemode);
};

void RegisterAnalyticsTypes();
