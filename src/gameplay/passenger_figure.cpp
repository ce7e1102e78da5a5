#include "gameplay/passenger_figure.h"

#include "gameplay/passenger_companion.h"
#include "packs/vehicles/character_model.h"
#include "platform/registry.h"

void PassengerFigure::Awake() { animator_ = GetComponent<engine::Animator>(); }

void PassengerFigure::AddModel(engine::Model& model) const {
  // From stepping in to stepping out ("CarStatus" inCar to OutCar) the rider sits: standing at
  // the seat point it would stand through the car's roof.
  const engine::Animator* animator = animator_.get();
  const float status = animator && animator->HasParameter("CarStatus") ? animator->GetFloat("CarStatus") : 0;
  const bool seated = status >= static_cast<float>(PassengerCarStatus::inCar) &&
                      status <= static_cast<float>(PassengerCarStatus::OutCar);
  vehicles::AddCharacterModel(animator, clothes, model,
                              seated ? vehicles::CharacterPose::Seated : vehicles::CharacterPose::Standing);
}

void RegisterPassengerFigureType() {
  engine::RegisterComponent<PassengerFigure>("PassengerFigure").Field("clothes", &PassengerFigure::clothes);
}
