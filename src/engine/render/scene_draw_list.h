#pragma once
// What one frame of the 3D scene is to draw, taken from scene data and independent of any
// graphics interface: the meshes with their world matrices and materials, the lights, the
// view and the day or night look.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/rendering.h"

namespace engine {

class GameObject;
class Runtime;

struct MeshDraw {
  std::string mesh;
  glm::mat4 world{1.0f};
  Material material;
  const GameObject* object = nullptr;  // valid during the frame it was built in, for log lines
};

struct LightDraw {
  LightType type = LightType::Point;
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  float spotAngle = 40;
};

struct ViewDraw {
  Vec3 position{0, 5, -10};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;
  float nearClip = 0.1f;
  float farClip = 500;
};

struct SceneDrawList {
  std::vector<MeshDraw> meshes;
  std::vector<LightDraw> lights;
  ViewDraw view;
  bool hasView = false;
  bool night = false;
  float fogDistance = 180;
};

// The world matrix of a transform: its parents' placement times its own.
glm::mat4 WorldMatrix(const Transform& transform);

// Collects what is shown: objects active in the hierarchy, enabled renderers and lights.
void BuildSceneDrawList(const Runtime& runtime, SceneDrawList& out);

}  // namespace engine
