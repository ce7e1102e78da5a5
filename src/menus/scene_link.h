#pragma once
// Lets a menu button lead to a scene that no controller of its own opens (the showroom).
#include <string>

#include "platform/behaviour.h"
#include "platform/scene.h"

class SceneLink : public engine::Behaviour {
 public:
  std::string Scene;
  // A missing scene is logged by the scene manager, and the player stays here.
  void Load() { engine::SceneManager::LoadScene(Scene); }
};
