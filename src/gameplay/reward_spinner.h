#pragma once
// The bonus spinner: a needle sweeps over five reward boxes, and the box it comes to rest on
// multiplies a base reward into the player's cash.
#include <cstdint>

#include "packs/tween/tween.h"
#include "platform/behaviour.h"
#include "platform/physics2d.h"
#include "platform/ui.h"

// Spins the needle. The spin runs in real time, so it also turns on the frozen win panel.
class Rewardvideoad : public engine::Behaviour {
 public:
  static constexpr float kMinStop = -240;
  static constexpr float kMaxStop = -400;
  static constexpr float kStart = -236.7f;
  static constexpr float kSpinSeconds = 2;

  engine::Ref<engine::GameObject> needle;
  float rot = 0;

  void GiveReward();
  void animComplete();
  bool spinning() const { return tween::IsActive(spin_); }

 private:
  // The first 2D edge collider on the needle or its children.
  engine::EdgeCollider2D* Detector() const;
  tween::TweenId spin_ = 0;
};

// On the needle's detector: awards the box it rests on.
class RewardDetect : public engine::Behaviour {
 public:
  int32_t reward = 100;
  engine::Ref<engine::GameObject> textpanel;
  engine::Ref<engine::Text> Rewardtext;
  // The balance on screen (the level's cash figure), if set: it shows the stored cash after
  // an award instead of the figure from before the spin.
  engine::Ref<engine::Text> CashText;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

void RegisterRewardSpinnerTypes();
