#include "packs/vehicles/character_model.h"

#include <cmath>
#include <numbers>

namespace vehicles {

namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

engine::Material Cloth(Color color) {
  engine::Material material;
  material.color = color;
  material.roughness = 0.9f;
  return material;
}

// A limb hanging from `pivot`, swung forward by `degrees` about the x axis.
void AddLimb(engine::Model& model, Vec3 pivot, float length, float thickness, float degrees, Color color) {
  // The centre is rotated along with the limb, so its upper end stays at the pivot whatever the
  // angle.
  const Quat swing = engine::math::AngleAxis(degrees, {1, 0, 0});
  const Vec3 middle = pivot + swing * Vec3{0, -length / 2, 0};
  model.parts.push_back({"box", middle, swing, {thickness, length, thickness}, Cloth(color)});
}

}  // namespace

void AddCharacterModel(const engine::Animator* animator, Color clothes, engine::Model& model, CharacterPose pose) {
  float swing = 0;
  if (animator && pose == CharacterPose::Standing) {
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (state.IsName("Walk") || state.IsName("Run")) {
      swing = 32.0f * std::sin(state.normalizedTime * 2 * std::numbers::pi_v<float>);
    }
  }
  const Color trousers{0.15f, 0.17f, 0.3f, 1};
  const Color skin{0.87f, 0.68f, 0.55f, 1};
  // Seated, everything from the hips up drops by the standing hip height less a little, and
  // the thighs swing forward level with the shins hanging from the knees.
  const float hips = pose == CharacterPose::Seated ? -0.15f : 0.85f;
  const Vec3 up{0, hips - 0.85f, 0};
  if (pose == CharacterPose::Seated) {
    for (const float side : {-0.11f, 0.11f}) {
      AddLimb(model, {side, hips, 0}, 0.45f, 0.16f, -90, trousers);
      AddLimb(model, {side, hips, 0.45f}, 0.4f, 0.16f, 0, trousers);
    }
  } else {
    AddLimb(model, {-0.11f, 0.85f, 0}, 0.85f, 0.16f, swing, trousers);
    AddLimb(model, {0.11f, 0.85f, 0}, 0.85f, 0.16f, -swing, trousers);
  }
  model.parts.push_back({"box", Vec3{0, 1.16f, 0} + up, {1, 0, 0, 0}, {0.42f, 0.62f, 0.24f}, Cloth(clothes)});
  AddLimb(model, Vec3{-0.27f, 1.44f, 0} + up, 0.62f, 0.11f, -swing * 0.8f, clothes);
  AddLimb(model, Vec3{0.27f, 1.44f, 0} + up, 0.62f, 0.11f, swing * 0.8f, clothes);
  model.parts.push_back({"sphere", Vec3{0, 1.62f, 0} + up, {1, 0, 0, 0}, {0.26f, 0.28f, 0.26f}, Cloth(skin)});
}

}  // namespace vehicles
