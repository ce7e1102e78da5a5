#include "ads/mrec_control.h"

#include "ads/ad_manager.h"

void MrecControl::OnEnable() {
  if (AdManager* ads = AdManager::instance.get()) {
    ads->ShowMrecView();
    ads->HideBanner();
  }
}

void MrecControl::OnDisable() {
  if (AdManager* ads = AdManager::instance.get()) {
    ads->HideMrecView();
    ads->ShowBannerTop();
  }
}
