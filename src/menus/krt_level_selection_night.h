#pragma once
// The night level selection: one panel of levels from 1, gated by the day panel's counter;
// a chosen level loads at once in the background while the fill bar follows the load.
#include <cstdint>
#include <memory>

#include "menus/level_buttons.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "state/scenes.h"

class KRT_LevelSelectionNight : public engine::Behaviour {
 public:
  static constexpr int32_t kUnlockAll = 15;

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::GamePlayNight;
  bool Locked = false;
  int32_t PlayableLevels = 15;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> LevelsPanel;
  engine::Ref<engine::Image> FillBar;
  engine::Ref<engine::AudioSource> ButtonClick;
  level_buttons::ButtonList LevelButtons;
  std::shared_ptr<engine::AsyncOperation> async;

  void Start() override;
  void Update() override;

  void PlayLevel(int level);
  void BackBtn();
  void RemoveAds();
  void Unlock_All_Levels();

  void CacheButtons();
  void LevelsInit();
  engine::Sequence LevelStart();
};
