/*
 * Sets the engine note's pitch from the car's speed each update, until a lasting off flag silences
 * it.
 */
#include "packs/vehicles/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "packs/vehicles/vehicle_control.h"

namespace vehicles {

void EngineSound::TurnOff() {
  off_ = true;
  if (engine::AudioSource* sound = source.get(); sound && sound->isPlaying()) sound->Stop();
}

void EngineSound::Update() {
  engine::AudioSource* sound = source.get();
  if (off_) {
    if (sound && sound->isPlaying()) sound->Stop();
    return;
  }
  const VehicleControl* car = gameObject().GetComponent<VehicleControl>();
  if (!sound || !car) return;
  // Reversing raises the pitch too: at -10 with topSpeed 20 the share is 0.5, giving 1.4 by
  // default.
  const float share = car->topSpeed > 0 ? std::abs(car->ForwardSpeed()) / car->topSpeed : 0.0f;
  sound->pitch = idlePitch + (topPitch - idlePitch) * std::clamp(share, 0.0f, 1.0f);
}

}  // namespace vehicles
