#pragma once
// The offer wall: hidden when its scene starts; its rewarded video goes through the facade,
// which does nothing.
#include <cstdint>

#include "platform/behaviour.h"

class KRT_OfferWall : public engine::Behaviour {
 public:
  bool EnabeOfferWall = false;
  engine::Ref<engine::GameObject> OfferWall;
  int32_t SequenceID = 0;

  void Start() override;

  void ShowRewardedVideo();
  void RewardedVideoCompleted();
};
