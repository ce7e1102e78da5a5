#pragma once
// Puts the player's character beside the running level's spawn point when the scene starts,
// so that in every city level the character stands next to the car it is to get into.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace world {

class LevelSite : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> character;
  // From the spawn point, in its own axes: by the driver's door, on the car's side of the centre line.
  engine::Vec3 offset{-1.6f, 0, 0.4f};

  void Start() override;
};

}  // namespace world
