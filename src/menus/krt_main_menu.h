#pragma once
// The main menu: PLAY after an interstitial and a pause, direct entries into the day and night
// level selections, store and privacy links, the progress reset and the exit dialogue.
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "state/scenes.h"

class KRT_MainMenu : public engine::Behaviour {
 public:
  static constexpr const char* kStorePageSetting = "store_page_url";
  static constexpr const char* kDeveloperPageSetting = "developer_page_url";
  static constexpr const char* kPrivacyPolicySetting = "privacy_policy_url";
  static constexpr float kPlayDelay = 4;

  Scenes NextScene = Scenes::LevelSelection;
  engine::Ref<engine::GameObject> HelpScreen;
  engine::Ref<engine::GameObject> ExitDialogue;
  engine::Ref<engine::GameObject> loadingpanel;

  void Start() override;
  void Update() override;

  void InitializeUI();
  void PlayBtn();
  void Day_mode();
  void Night_mode();
  void ShowRateUs();
  void MoreFunBtn();
  void privacyPolicy();
  void Exit();
  void ResetSaveData();

  engine::Sequence startloadingtime(std::string scenename);
};
