/*
 * Drives the main menu. Start requests a banner, runs the scene start steps and hides the help and
 * exit panels. PLAY requests an interstitial, shows the loading panel and loads `NextScene` after
 * a pause, whereas the day and night entries load their scenes by fixed name without one. The link
 * buttons open addresses read from the settings.
 */
#include "menus/krt_main_menu.h"

#include "ads/ad_requests.h"
#include "menus/menu_flow.h"
#include "platform/app.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "state/first_start.h"

void KRT_MainMenu::Start() {
  ad_requests::ShowBannerTop();
  RunSceneStartSteps();
  InitializeUI();
}

void KRT_MainMenu::Update() {
  // Shown again on every frame the key is held, even if closed in between.
  if (menu_flow::BackKeyHeld()) engine::SetActive(ExitDialogue, true);
}

void KRT_MainMenu::InitializeUI() {
  engine::SetActive(HelpScreen, false);
  engine::SetActive(ExitDialogue, false);
}

void KRT_MainMenu::PlayBtn() {
  ad_requests::ShowInterstitial();
  engine::SetActive(loadingpanel, true);
  // The name is passed on as an owned string, by value, so the sequence still holds it when the
  // wait of 4 seconds ends.
  StartSequence(startloadingtime(std::string(SceneName(NextScene))));
}

engine::Sequence KRT_MainMenu::startloadingtime(std::string scenename) {
  co_await engine::WaitForSeconds{kPlayDelay};
  engine::SceneManager::LoadScene(scenename);
}

void KRT_MainMenu::Day_mode() { engine::SceneManager::LoadScene("LevelSelection"); }

void KRT_MainMenu::Night_mode() { engine::SceneManager::LoadScene("LevelSelectionNight"); }

void KRT_MainMenu::ShowRateUs() {
  // The details address ends with the query key waiting for the identifier.
  engine::Application::OpenURL(engine::Settings::Get(kStorePageSetting) + engine::Application::Identifier());
}

void KRT_MainMenu::MoreFunBtn() { engine::Application::OpenURL(engine::Settings::Get(kDeveloperPageSetting)); }

void KRT_MainMenu::privacyPolicy() { engine::Application::OpenURL(engine::Settings::Get(kPrivacyPolicySetting)); }

void KRT_MainMenu::Exit() { engine::Application::Quit(); }

void KRT_MainMenu::ResetSaveData() { ResetProgress(); }
