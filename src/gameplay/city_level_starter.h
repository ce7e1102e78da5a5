#pragma once
// Begins a city level (1 to 15) the first time the player's character is in the car: the
// gameplay scene's binding of the controller's Init. Parking-lot levels begin at scene start.
#include "platform/behaviour.h"

class CityLevelStarter : public engine::Behaviour {
 public:
  void Update() override;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};
