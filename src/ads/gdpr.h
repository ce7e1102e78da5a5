#pragma once
// The consent screen: goes on by itself when the device is online, otherwise shows its panel
// and records the player's yes or no.
#include "platform/behaviour.h"
#include "platform/ui.h"

class GDPR : public engine::Behaviour {
 public:
  static constexpr const char* kPrivacyPolicySetting = "privacy_policy_url";

  static engine::Ref<GDPR> instance;
  engine::Ref<engine::Image> mainPanel;

  void Awake() override;

  void CheckInternet();
  void onYesClick();
  void onNoClick();
  void onPLClick();
  void Loadform();

 private:
  void SetPanelActive(bool active);
};
