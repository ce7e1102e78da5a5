/*
 * Hides the offer wall at scene start and again after a completed video, which also sets the
 * session's ad flag and hides the banner.
 */
#include "store/krt_offer_wall.h"

#include "ads/krt_ads_manager.h"
#include "state/game_manager.h"

void KRT_OfferWall::Start() {
  if (OfferWall) OfferWall->SetActive(false);
}

void KRT_OfferWall::ShowRewardedVideo() { KRT_AdsManager::ShowRewardedVideo(SequenceID, "Rewarded Video"); }

void KRT_OfferWall::RewardedVideoCompleted() {
  GameManager::Instance().SessionAd = true;
  KRT_AdsManager::HideBanner();
  if (OfferWall) OfferWall->SetActive(false);
}
