#pragma once
// The car's engine note: a looping source whose pitch rises with the car's speed, from
// idlePitch at rest to topPitch at its top speed.
#include "platform/audio.h"
#include "platform/behaviour.h"

namespace vehicles {

class EngineSound : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> source;
  float idlePitch = 0.8f;
  float topPitch = 2.0f;

  // Switches the engine off for good: the note stops, and stays off even if its source is
  // shown again (and so would start by itself).
  void TurnOff();
  bool off() const { return off_; }

  void Update() override;

 private:
  bool off_ = false;
};

}  // namespace vehicles
