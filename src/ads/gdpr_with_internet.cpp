#include "ads/gdpr_with_internet.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

void GdprWithInternet::Awake() {
  if (engine::Prefs::GetInt(kOnceInternetKey, 0) == 1) {
    gameObject().SetActive(false);
  } else {
    engine::DontDestroyOnLoad(&gameObject());
  }
}

void GdprWithInternet::Update() {
  const int once = engine::Prefs::GetInt(kOnceInternetKey, 0);
  if (once == 0 && isInternet()) {
    engine::Prefs::SetInt(kOnceInternetKey, 1);
    gameObject().SetActive(false);
  } else if (once == 1) {
    gameObject().SetActive(false);
  }
}

bool GdprWithInternet::isInternet() {
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    engine::log::Info("Error. Check internet connection!");
    return false;
  }
  return true;
}

void GdprWithInternet::CalledAGainToInilization() {}
