/*
 * Swaps the two placements through ad_requests as its object is enabled and disabled.
 */
#include "ads/mrec_control.h"

#include "ads/ad_requests.h"

void MrecControl::OnEnable() {
  ad_requests::ShowMrecView();
  ad_requests::HideBanner();
}

void MrecControl::OnDisable() {
  ad_requests::HideMrecView();
  ad_requests::ShowBannerTop();
}
