#pragma once
// Contact reactions of the gameplay scene: obstacles count the player's bumps and fail the
// level on the fifth, traffic cars fail it at once, target markers stop a walking character.
#include <cstdint>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/sequence.h"
#include "platform/ui.h"

// An obstacle. Bumps on every obstacle of the level add up in `Count`.
class gameOver : public engine::Behaviour {
 public:
  static constexpr int32_t kFailingHit = 5;
  static constexpr int32_t kFlips = 6;
  static constexpr float kFlipSeconds = 0.5f;
  static constexpr float kAlarmSeconds = 2;

  static int32_t Count;
  engine::Ref<engine::Text> hitcount;
  int32_t count1 = 0;
  engine::Ref<engine::GameObject> alaramsound;
  engine::AudioClip bumpSound;  // played once per bump

  void Start() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Hit();
  void soundofff();
  engine::Sequence HitAlarm();

  bool flashing() const { return flashing_; }
  // The obstacle's material colour; white when it has no renderer.
  engine::Color colour() const;

 private:
  void SetColour(const engine::Color& colour);

  // One chain per obstacle: a hit while it runs restarts it from the colour it began with,
  // so every hit flashes exactly like a single one and chains never pile up.
  engine::SequenceId chain_;
  bool flashing_ = false;
  engine::Color chainStart_ = engine::Color::White();
};

// A traffic car: the player's car hitting it loses the level.
class Traffichit : public engine::Behaviour {
 public:
  engine::AudioClip crashSound;  // played when the player's car hits this one

  void OnCollisionEnter(const engine::Collision& collision) override;
};

// A target marker: the first walking character to reach it stops there, and the marker goes.
class AllCollisions : public engine::Behaviour {
 public:
  engine::Ref<engine::NavMeshAgent> nav;
  bool isTriggered = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void delayoff();
};

void RegisterHazardTypes();
