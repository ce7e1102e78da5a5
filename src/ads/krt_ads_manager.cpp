/*
 * Both calls return at once and never reach AdManager.
 */
#include "ads/krt_ads_manager.h"

void KRT_AdsManager::ShowRewardedVideo(int, const std::string&) {}

void KRT_AdsManager::HideBanner() {}
