#pragma once
// The ad facade of the offer wall. It passes nothing on: no video, no reward, no hiding.
#include <string>

class KRT_AdsManager {
 public:
  static void ShowRewardedVideo(int sequenceID, const std::string& SceneName);
  static void HideBanner();
};
