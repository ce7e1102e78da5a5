#pragma once
// What scene data says about drawing. The front end draws it; headless runs only carry it.
//
// Meshes are unit primitives placed by their object's transform: the transform's scale is the
// size. "box" spans -0.5..0.5 on each axis; "plane" is a 1 x 1 square in x/z facing +y;
// "cylinder", "capsule" and "cone" stand on y from -0.5 to 0.5 with a diameter of 1; "sphere"
// has a diameter of 1; "wedge" is a box whose top slopes down from -z to +z. Any other name is
// drawn as a visible placeholder and logged once.
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace engine {

struct Material {
  Color color = Color::White();
  Color emissive = Color::Black();  // added light, unaffected by the sun; lit windows, lamps
  float roughness = 0.8f;           // 0 mirror-like, 1 fully matte
  std::string texture;              // an image under assets/, empty for none
};

// Drawn while enabled and its object is shown.
class MeshRenderer final : public Behaviour {
 public:
  std::string mesh;
  Material material;
};

enum class LightType { Point = 0, Spot = 1 };

// A light the front end adds at night: street lights (point), headlights (spot, shining along
// the object's forward +z). Lit while enabled and its object is shown.
class Light final : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;       // metres to where the light has faded out
  float spotAngle = 40.0f;   // full cone angle in degrees, for spot lights
};

}  // namespace engine
