#pragma once
// Parking zones. A "Parking" zone fills the parking meter while the player's car stays in it
// after touching a precise-stop mark ("FixParking", the same behaviour); a full meter holds
// the car and runs the ride step for the number of zones completed so far. ParkingController
// is the simpler target: driving in is enough.
#include <vector>

#include "gameplay/car_markers.h"
#include "platform/assets.h"
#include "platform/behaviour.h"

class Parking : public engine::Behaviour {
 public:
  bool is_pick_point = false;
  bool is_drop_point = false;
  std::vector<engine::Ref<CarComponentsForPassenger>> scripts;  // seat records, read at a pick-up
  bool once = false;                                            // completed; a zone completes at most once per level
  engine::AudioClip tickSound;  // the meter's tick while it fills
  float tickEvery = 0.05f;      // share of the meter between two ticks

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void taskcomplete();
  void managepoints();
  void Call();

 private:
  void RideStep(int count, engine::GameObject& car);
  void TwoDoorStep(int count, engine::GameObject& car);
  void FourDoorStep(int count, engine::GameObject& car);
  void HideParentIcon();
  // One tick each time the meter passes a multiple of tickEvery.
  void Tick(float before, float after);
  bool warnedNoMeter_ = false;
};

class ParkingController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> celebration;

  void OnTriggerEnter(engine::Collider& other) override;
  void complete();
};

void RegisterParkingTypes();
