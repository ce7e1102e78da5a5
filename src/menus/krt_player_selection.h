#pragma once
// The vehicle selection: browse the vehicles with their stat bars and prices, buy locked ones
// with cash, and play with the shown one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "state/scenes.h"

struct PlayerAttributes {
  // Also the key under which the purchase is marked and looked up, so changing a name cuts the
  // vehicle off from its earlier unlock.
  std::string Name;
  std::string Info;
  engine::Ref<engine::GameObject> PlayerObject;
  // The three stats are divided by 100 to fill their bars, so 0 to 100 covers the whole bar.
  int32_t Speed = 0;
  int32_t Handling = 0;
  int32_t Acceleration = 0;
  bool Locked = false;
  int32_t LevelRequired = 0;
  int32_t currnecyRequired = 0;
};

struct Selection_Elements {
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> PurchasePanel;
  engine::Ref<engine::Text> PurchaseText;
  engine::Ref<engine::Slider> FillBar;
  engine::Ref<engine::Image> Speed_Bar;
  engine::Ref<engine::Image> Handling_Bar;
  engine::Ref<engine::Image> Acceleration_Bar;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Button> PlayBtn;
  engine::Ref<engine::GameObject> NextBtn;
  engine::Ref<engine::GameObject> PrevBtn;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::Text> CashText;
};

class KRT_PlayerSelection : public engine::Behaviour {
 public:
  static constexpr const char* kNotEnoughCash = "Sorry You do not have sufficient money to unlock this car";
  static constexpr const char* kUnlockedMessage = "Congratulations You Unlocked a New Car";
  static constexpr float kPlayDelay = 4;

  std::vector<engine::Ref<engine::GameObject>> Cars;
  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::LevelSelection;
  Selection_Elements Selection_UI;
  std::vector<PlayerAttributes> Players;
  int32_t current = 0;
  // Working copy of the stored cash: Start reads it, and Buy lowers it and stores it again.
  int32_t currerncy = 0;

  void Start() override;
  void Update() override;

  void GetPlayerInfo();
  void Next();
  void Previous();
  void Buy();
  void PlayLevel();
  void SelectVehicle();
  void BackBtn();
  engine::Sequence LevelStart();

 private:
  // The shown vehicle; none (reported) when the list is empty.
  PlayerAttributes* Shown();
  void ShowPlayButton(bool playable);
  // The loading bar shows how much of the wait before the level has passed.
  void ShowLoadingProgress();
  float loadingSince_ = -1;  // scaled time the wait began; negative: not loading
};
