#pragma once
// The day level selection: four panels of level buttons (levels from 1 and from 16, by day and
// by night), each locked against its own counter of the save record.
#include <cstdint>
#include <string>

#include "menus/level_buttons.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "state/scenes.h"

class KRT_LevelSelection : public engine::Behaviour {
 public:
  static constexpr float kLevelStartDelay = 4;
  // Panels 3 and 4 hold levels 16 to 30: unlocking all of them needs their counters at 30.
  static constexpr int32_t kUnlockAllFirstRange = 15;
  static constexpr int32_t kUnlockAllSecondRange = 30;

  Scenes PreviousScene = Scenes::MainMenu;
  bool Locked = false;
  int32_t PlayableLevels = 60;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> LevelsPanel;
  engine::Ref<engine::GameObject> LevelsPanel2;
  engine::Ref<engine::GameObject> LevelsPanel3;
  engine::Ref<engine::GameObject> LevelsPanel4;
  engine::Ref<engine::Image> FillBar;
  engine::Ref<engine::AudioSource> ButtonClick;
  level_buttons::ButtonList LevelButtons;
  level_buttons::ButtonList LevelButtons2;
  level_buttons::ButtonList LevelButtons3;
  level_buttons::ButtonList LevelButtons4;

  void Start() override;
  void Update() override;

  void PlayLevel(int level);
  void PlayLevel2(int level);
  void BackBtn();
  void DayNight(int mode);
  void RemoveAds();
  void Unlock_All_Levels();

  void CacheButtons();
  void CacheButtons2();
  void CacheButtons3();
  void CacheButtons4();
  void LevelsInit();
  void LevelsInit2();
  void LevelsInit3();
  void LevelsInit4();

  engine::Sequence LevelStart(std::string scenename);
  engine::Sequence LevelStart2(std::string scenename);

 private:
  void CachePanel(const engine::Ref<engine::GameObject>& panel, level_buttons::ButtonList& list, int firstLevel,
                  void (KRT_LevelSelection::*start)(int));
};
