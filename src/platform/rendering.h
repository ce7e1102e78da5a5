#pragma once
// What the game touches of rendering: whether a mesh is drawn and its material colour.
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace engine {

struct Material {
  Color color = Color::White();
};

// Drawn while enabled and its object is shown. `mesh` names the model for the front end.
class MeshRenderer final : public Behaviour {
 public:
  std::string mesh;
  Material material;
};

}  // namespace engine
