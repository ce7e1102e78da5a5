/*
 * Looks up the object's animator once on waking and hands it, with the clothes colour, to the
 * walking figure's model builder.
 */
#include "gameplay/passenger_figure.h"

#include "packs/vehicles/character_model.h"
#include "platform/registry.h"

void PassengerFigure::Awake() { animator_ = GetComponent<engine::Animator>(); }

void PassengerFigure::AddModel(engine::Model& model) const {
  vehicles::AddCharacterModel(animator_.get(), clothes, model);
}

void RegisterPassengerFigureType() {
  engine::RegisterComponent<PassengerFigure>("PassengerFigure").Field("clothes", &PassengerFigure::clothes);
}
