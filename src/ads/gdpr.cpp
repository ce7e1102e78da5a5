/*
 * Picks the way out of the consent screen in Awake. Online, the splash scene follows after 3 s;
 * offline, the panel waits for a button, where yes stores 1 under both keys and loads scene 1, and
 * no stores 0 and quits.
 */
#include "ads/gdpr.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/settings.h"

engine::Ref<GDPR> GDPR::instance;

void GDPR::Awake() {
  instance = this;
  CheckInternet();
}

void GDPR::CheckInternet() {
  // Checked once: while the panel is up, only its buttons lead on.
  if (engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) {
    // The method is given by name, so renaming Loadform means changing this string too.
    Invoke("Loadform", 3.0f);
    SetPanelActive(false);
  } else {
    SetPanelActive(true);
  }
}

void GDPR::SetPanelActive(bool active) {
  if (mainPanel) {
    mainPanel->gameObject().SetActive(active);
  } else {
    engine::log::Warning("GDPR: mainPanel is not assigned; the consent panel cannot be shown or hidden");
  }
}

void GDPR::Loadform() { engine::SceneManager::LoadScene("SplashScreen"); }

void GDPR::onYesClick() {
  engine::Prefs::SetInt("result_gdpr", 1);
  engine::Prefs::SetInt("result_gdpr_sdk", 1);
  engine::SceneManager::LoadScene(1);
}

void GDPR::onNoClick() {
  engine::Prefs::SetInt("result_gdpr", 0);
  engine::Prefs::SetInt("result_gdpr_sdk", 0);
  engine::Application::Quit();
}

void GDPR::onPLClick() { engine::Application::OpenURL(engine::Settings::Get(kPrivacyPolicySetting)); }
