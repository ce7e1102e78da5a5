#pragma once
// How a passenger looks when the scene gives it no meshes: the vehicle pack's walking figure
// in the passenger's own clothes, its limbs swinging while the animator walks. A separate
// behaviour from `Passenger`, which stays disabled until the passenger is called to a car.
#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"

class PassengerFigure : public engine::Behaviour, public engine::ModelSource {
 public:
  engine::Color clothes{0.2f, 0.45f, 0.85f, 1};

  void Awake() override;
  void AddModel(engine::Model& model) const override;

 private:
  engine::Ref<engine::Animator> animator_;
};

void RegisterPassengerFigureType();
