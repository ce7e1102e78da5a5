#pragma once
// Puts the player's character beside the running level's spawn point when the scene starts,
// so that in every city level the character stands next to the car it is to get into.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace world {

class LevelSite : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> character;
  engine::Vec3 offset{-3, 0, 0.4f};  // from the spawn point, in its own axes

  void Start() override;
};

}  // namespace world
