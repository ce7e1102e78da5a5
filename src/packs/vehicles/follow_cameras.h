#pragma once
// Camera behaviours for the main camera: one follows the walking character, the other the
// car being driven, from behind or from one of the car's switchable views.
#include <vector>

#include "platform/behaviour.h"
#include "platform/transform.h"

namespace vehicles {

class CharacterFollowCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float distance = 5;
  float height = 2.5f;
  float smoothing = 6;  // per second; 0 snaps

  void LateUpdate() override;
};

class VehicleFollowCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  std::vector<engine::Ref<engine::Transform>> cameraViews;  // switchable views, replaceable
  int currentView = -1;  // -1 follows from behind
  int preferredView = -1;  // the view a new set of views starts in, when the set has it
  float distance = 8;
  float height = 3;
  float smoothing = 5;

  // Starts in preferredView when the new set has it, else behind.
  void SetCameraViews(std::vector<engine::Ref<engine::Transform>> views);
  // Cycles behind → view 0 → view 1 → ... → behind (also the C key). The camera eases into a
  // new view over `viewEaseSeconds`, then holds it.
  void NextView();
  void LateUpdate() override;

  static constexpr float viewEaseSeconds = 0.4f;

 private:
  float viewEase_ = 1;  // 0 at a switch, 1 once the view is reached
};

}  // namespace vehicles
