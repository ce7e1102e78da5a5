/*
 * Turns the needle to a random angle with its edge collider switched off, then switches the
 * collider on so that the box under the resting needle pays out. GiveReward starts the tween,
 * whose completion calls animComplete; the trigger contact that follows reaches RewardDetect,
 * which finds the box by tag, adds the winnings to the stored cash and updates the labels. The two
 * behaviours share no fields: the collider is their only link.
 */
#include "gameplay/reward_spinner.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "state/cash.h"

namespace {
// The announcement is fixed text: its figures match the amount paid only while the base reward is
// 100.
struct Box {
  const char* tag;
  int32_t factor;
  const char* logPrefix;
  const char* announcement;
};
constexpr std::array<Box, 5> kBoxes = {{
    {"Box1", 2, "2x = ", "You Got 200 Coins"},
    {"Box2", 4, "4x = ", "You Got 400 Coins"},
    {"Box3", 6, "6x = ", "You Got 600 Coins"},
    {"Box4", 8, "8x = ", "You Got 800 Coins"},
    {"Box5", 10, "10x = ", "You Got 1000 Coins"},
}};

// Scene data may set a reward large enough to overflow the product; it saturates instead.
int32_t Amount(int32_t reward, int32_t factor) {
  // The product is formed in 64 bits before clamping: 300000000 times 10 is 3000000000, which
  // becomes 2147483647 rather than wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(
      static_cast<int64_t>(reward) * factor, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

engine::EdgeCollider2D* Rewardvideoad::Detector() const {
  engine::GameObject* object = needle.get();
  return object ? object->GetComponentInChildren<engine::EdgeCollider2D>(true) : nullptr;
}

void Rewardvideoad::GiveReward() {
  engine::GameObject* object = needle.get();
  if (!object) {
    engine::log::Error("Rewardvideoad has no needle; the spin does nothing");
    return;
  }
  rot = engine::Random::Range(kMinStop, kMaxStop);
  // Off for the whole sweep, or boxes the needle merely passes would pay out too.
  if (engine::EdgeCollider2D* detector = Detector()) detector->set_enabled(false);
  // A spin started during another replaces it, so only the last one reads a box.
  tween::Kill(spin_);
  tween::Rotation spin;
  spin.endEuler = {0, 0, rot};
  spin.duration = kSpinSeconds;
  spin.mode = tween::RotateMode::Fast;
  // A fixed start makes a repeated spin begin at the same angle, not where the last one came to
  // rest.
  spin.startEuler = engine::Vec3{0, 0, kStart};
  spin.unscaledTime = true;
  spin.owner = this;
  spin.onComplete = [this] { animComplete(); };
  spin_ = tween::Rotate(object->transform(), std::move(spin));
}

void Rewardvideoad::animComplete() {
  if (engine::EdgeCollider2D* detector = Detector()) detector->set_enabled(true);
}

void RewardDetect::OnTriggerEnter2D(engine::Collider2D& other) {
  for (const Box& box : kBoxes) {
    if (!other.gameObject().CompareTag(box.tag)) continue;
    const int32_t amount = Amount(reward, box.factor);
    engine::log::Info(box.logPrefix + std::to_string(amount));
    const int32_t balance = cash::Add(amount);
    // Shows the total that cash::Add returned, not the amount won.
    if (engine::Text* shown = CashText.get()) shown->text = std::to_string(balance);
    engine::SetActive(textpanel, true);
    if (engine::Text* text = Rewardtext.get()) text->text = box.announcement;
    return;
  }
}

void RegisterRewardSpinnerTypes() {
  engine::RegisterComponent<Rewardvideoad>("Rewardvideoad")
      .Field("needle", &Rewardvideoad::needle)
      .Field("rot", &Rewardvideoad::rot)
      .Op("GiveReward", &Rewardvideoad::GiveReward)
      .Op("animComplete", &Rewardvideoad::animComplete);
  engine::RegisterComponent<RewardDetect>("RewardDetect")
      .Field("reward", &RewardDetect::reward)
      .Field("textpanel", &RewardDetect::textpanel)
      .Field("Rewardtext", &RewardDetect::Rewardtext)
      .Field("CashText", &RewardDetect::CashText);
}
