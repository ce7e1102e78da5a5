#pragma once
// What scene data says about drawing. The front end draws it; headless runs only carry it.
//
// Meshes are unit primitives placed by their object's transform: the transform's scale is the
// size. "box" spans -0.5..0.5 on each axis; "plane" is a 1 x 1 square in x/z facing +y;
// "cylinder", "capsule" and "cone" stand on y from -0.5 to 0.5 with a diameter of 1; "sphere"
// has a diameter of 1; "wedge" is a box whose top slopes down from -z to +z. Any other name is
// drawn as a visible placeholder and logged once.
#include <string>
#include <vector>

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
// the object's forward +z). Lit while enabled and its object is shown. Scene files set the
// kind as "lightType", since "type" names the component there.
class Light final : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;       // metres to where the light has faded out
  float spotAngle = 40.0f;   // full cone angle in degrees, for spot lights
};

// The view the front end draws from. Without one, the object named "MainCamera" is the view.
class Camera final : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500.0f;
};

// Day or night look of a scene. Without one, scenes whose name ends in "Night" are night.
class SceneLighting final : public Behaviour {
 public:
  bool night = false;
  float fogDistance = 180.0f;  // metres to where the fog hides everything
};

// A look computed each frame (a car's rolling wheels and lamps, a walker's swinging limbs),
// in its object's space: primitives placed like child transforms, and lights.
struct ModelPart {
  std::string mesh;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  Material material;
};

struct ModelLight {
  LightType type = LightType::Spot;
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 40.0f;
};

struct Model {
  std::vector<ModelPart> parts;
  std::vector<ModelLight> lights;
};

// A behaviour that also implements this is drawn from what it adds, while it is enabled and
// its object is shown. Only the front end calls it; headless runs never do.
class ModelSource {
 public:
  virtual ~ModelSource() = default;
  virtual void AddModel(Model& model) const = 0;
};

}  // namespace engine
