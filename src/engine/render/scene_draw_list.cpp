/*
 * Flattens the live scene into lists of meshes and lights plus one view and the night and fog
 * settings. A single pass over the objects skips inactive or dying ones, then sorts each enabled
 * behaviour by its type. Models supplied by a component are expanded into the same lists, placed
 * relative to their object. The view comes from the first camera component met, or failing that
 * from an object found by name.
 */
#include "engine/render/scene_draw_list.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.h"
#include "platform/transform.h"

namespace engine {

namespace {

// The rightmost factor acts first: scale, then rotate, then move.
glm::mat4 LocalMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

// The length check must come first, as the unsigned subtraction would wrap around for a text
// shorter than the suffix.
bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Without a camera only the pose is set, and the lens values stay at the defaults of `out.view`.
void AddView(const GameObject& object, const Camera* camera, SceneDrawList& out) {
  out.hasView = true;
  out.view.position = object.transform().position();
  out.view.rotation = object.transform().rotation();
  if (camera) {
    out.view.fieldOfView = camera->fieldOfView;
    out.view.nearClip = camera->nearClip;
    out.view.farClip = camera->farClip;
  }
}

}  // namespace

// Recurses up to the root, so each parent's matrix is applied after its child's.
glm::mat4 WorldMatrix(const Transform& transform) {
  const glm::mat4 local = LocalMatrix(transform.localPosition(), transform.localRotation(), transform.localScale());
  return transform.parent() ? WorldMatrix(*transform.parent()) * local : local;
}

void BuildSceneDrawList(const Runtime& runtime, SceneDrawList& out) {
  out.meshes.clear();
  out.lights.clear();
  out.hasView = false;
  out.view = {};
  // A starting value only: a scene called "TownNight" counts as night, "Nightfall" does not, and
  // an enabled SceneLighting overrides both this and the fog.
  out.night = EndsWith(runtime.activeSceneName(), "Night");
  out.fogDistance = SceneLighting{}.fogDistance;
  const GameObject* namedCamera = nullptr;
  bool cameraComponent = false;
  Model model;
  for (const GameObject* object : runtime.AllObjects()) {
    if (!object->activeInHierarchy() || object->IsPendingDestroy()) continue;
    // Of several objects with this name the last one met before any camera component is kept.
    if (!cameraComponent && object->name() == "MainCamera") namedCamera = object;
    bool worldKnown = false;
    glm::mat4 world(1.0f);
    // Walks the parent chain at most once per object, and not at all if nothing on it needs the
    // matrix.
    auto objectWorld = [&]() -> const glm::mat4& {
      if (!worldKnown) world = WorldMatrix(object->transform());
      worldKnown = true;
      return world;
    };
    for (const auto& component : object->components()) {
      const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
      if (!behaviour || !behaviour->enabled()) continue;
      if (const auto* renderer = dynamic_cast<const MeshRenderer*>(behaviour)) {
        out.meshes.push_back({renderer->mesh, objectWorld(), renderer->material, object});
      } else if (const auto* light = dynamic_cast<const Light*>(behaviour)) {
        const Transform& t = object->transform();
        out.lights.push_back({light->type, t.position(), t.forward(), light->color, light->intensity,
                              light->range, light->spotAngle});
      } else if (const auto* camera = dynamic_cast<const Camera*>(behaviour)) {
        // Later cameras are ignored, whereas for SceneLighting below the last one met wins.
        if (!cameraComponent) AddView(*object, camera, out);
        cameraComponent = true;
      } else if (const auto* lighting = dynamic_cast<const SceneLighting*>(behaviour)) {
        out.night = lighting->night;
        out.fogDistance = lighting->fogDistance;
      }
      // Not part of the chain above, so a behaviour that matched there can supply a model too.
      if (const auto* source = dynamic_cast<const ModelSource*>(behaviour)) {
        // The scratch model is shared by all sources; uncleared, it would draw earlier parts again
        // under this object.
        model.parts.clear();
        model.lights.clear();
        source->AddModel(model);
        for (const ModelPart& part : model.parts) {
          out.meshes.push_back({part.mesh, objectWorld() * LocalMatrix(part.position, part.rotation, part.scale),
                                part.material, object});
        }
        for (const ModelLight& light : model.lights) {
          const glm::mat4& m = objectWorld();
          // With w = 1 the object's translation applies to the position; with w = 0 it leaves the
          // direction alone.
          const Vec3 position(m * glm::vec4(light.position, 1));
          const Vec3 direction(m * glm::vec4(light.direction, 0));
          out.lights.push_back({light.type, position, direction, light.color, light.intensity, light.range,
                                light.spotAngle});
        }
      }
    }
  }
  // Has to wait for the end of the loop, since a camera component may sit on the last object.
  if (!cameraComponent && namedCamera) AddView(*namedCamera, nullptr, out);
}

}  // namespace engine
