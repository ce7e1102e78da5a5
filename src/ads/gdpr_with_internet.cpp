#include "ads/gdpr_with_internet.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

#include <spdlog/fmt/fmt.h>

namespace {
// The stored marker; anything but 0 or 1 (a hand-edited store) reads as never online, so the
// next online frame stores a good 1 instead of the notice staying up for good.
int OnceInternet() {
  const int once = engine::Prefs::GetInt(GdprWithInternet::kOnceInternetKey, 0);
  if (once == 0 || once == 1) return once;
  engine::log::Warning(
      fmt::format("Stored \"{}\" {} is neither 0 nor 1; read as 0", GdprWithInternet::kOnceInternetKey, once));
  engine::Prefs::SetInt(GdprWithInternet::kOnceInternetKey, 0);
  return 0;
}
}  // namespace

void GdprWithInternet::Awake() {
  if (OnceInternet() == 1) {
    gameObject().SetActive(false);
  } else {
    engine::DontDestroyOnLoad(&gameObject());
  }
}

void GdprWithInternet::Update() {
  const int once = OnceInternet();
  if (once == 0 && isInternet()) {
    engine::Prefs::SetInt(kOnceInternetKey, 1);
    gameObject().SetActive(false);
  } else if (once == 1) {
    gameObject().SetActive(false);
  }
}

bool GdprWithInternet::isInternet() {
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    // Asked every frame: said once for each time the network goes away, not sixty times a second.
    if (!reportedOffline_) engine::log::Info("Error. Check internet connection!");
    reportedOffline_ = true;
    return false;
  }
  reportedOffline_ = false;
  return true;
}

void GdprWithInternet::CalledAGainToInilization() {}
