#pragma once
// Walks the player's character and takes it into a nearby car and out again. Getting in and
// out run as phases, each with a normalized time from 0 (start) to 1 (end):
//   in:  OpenDoor → GetIn → CloseDoorInside → Driving
//   out: OpenDoorOutside → GetOut → CloseDoor (the door closes while the follow camera
//        returns to the character) → None
// With an animator (the "player_character" controller), each phase plays its state and takes
// its normalized time from it; the parameters "CarStatus" and "DriveCar" follow the phases.
// Without one, or for a phase whose state the controller lacks, the phase runs on its own
// clock (the *Time fields). A subclass may still override PhaseNormalizedTime. Game code
// extends the sequence without touching the pack: subclass and override OnPhaseFrame/
// OnPhaseEnd, or add a listener.
#include <functional>
#include <vector>

#include "packs/vehicles/car_parts.h"
#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"

namespace vehicles {

enum class CarEntryPhase {
  None = 0,
  OpenDoor = 1,
  GetIn = 2,
  CloseDoorInside = 3,
  Driving = 4,
  OpenDoorOutside = 5,
  GetOut = 6,
  CloseDoor = 7,
};

class WalkingCharacterController : public engine::Behaviour, public engine::ModelSource {
 public:
  static inline engine::Ref<WalkingCharacterController> instance;

  engine::Ref<engine::GameObject> character;  // none: this object
  engine::Ref<engine::Animator> animator;     // none: phases on the clock
  float walkSpeed = 3;
  float turnSpeed = 180;
  float getInDistance = 4;
  float openDoorTime = 0.6f;
  float getInTime = 1.0f;
  float closeDoorTime = 0.6f;
  float getOutTime = 1.0f;
  // The car the character is in, or getting into or out of.
  engine::Ref<CarParts> carParts;

  CarEntryPhase phase() const { return phase_; }
  bool GetIntoNearestCar();  // false when no empty car is close enough
  void GetOutOfCar();
  CarParts* NearestCar() const;

  // Called every frame of a phase with its normalized time, before the phase may end.
  using PhaseListener = std::function<void(CarEntryPhase, float normalizedTime)>;
  void AddPhaseListener(PhaseListener listener) { listeners_.push_back(std::move(listener)); }

  void Awake() override;
  void Update() override;
  // Without meshes of its own, the character is drawn as a figure while it is out of the car.
  void AddModel(engine::Model& model) const override;
  void OnDestroy() override;

 protected:
  virtual float PhaseNormalizedTime() const;
  virtual void OnPhaseFrame(CarEntryPhase /*phase*/, float /*normalizedTime*/) {}
  virtual void OnPhaseEnd(CarEntryPhase /*phase*/) {}

 private:
  engine::GameObject& Character() const;
  void Walk();
  void Begin(CarEntryPhase phase);
  void FinishPhase();
  void SetCharacterShown(bool shown);
  bool characterShown_ = true;
  float PhaseLength() const;
  void AnimatePhase();
  void HandCarToPlayer(CarParts& car);
  void TakeCarBack();

  CarEntryPhase phase_ = CarEntryPhase::None;
  float phaseElapsed_ = 0;
  bool phaseAnimated_ = false;  // the animator plays the current phase's state
  bool driverEnabledHere_ = false;  // the car's driver component was off until the get-in
  std::vector<PhaseListener> listeners_;
};

}  // namespace vehicles
