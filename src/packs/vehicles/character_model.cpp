/*
 * Builds a box-and-sphere figure by appending parts to a model, with its pose taken from the
 * animator's first layer. One swing angle drives all four limbs through AddLimb; the torso and
 * head stay fixed. Without an animator, or outside the Walk and Run states, the angle stays 0 and
 * the limbs hang straight.
 */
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

void AddCharacterModel(const engine::Animator* animator, Color clothes, engine::Model& model) {
  float swing = 0;
  if (animator) {
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (state.IsName("Walk") || state.IsName("Run")) {
      // One full swing per pass of the state: 32 degrees at time 0.25, -32 at 0.75.
      swing = 32.0f * std::sin(state.normalizedTime * 2 * std::numbers::pi_v<float>);
    }
  }
  const Color trousers{0.15f, 0.17f, 0.3f, 1};
  const Color skin{0.87f, 0.68f, 0.55f, 1};
  // Hip height equals leg length, so a straight leg ends at y = 0.
  AddLimb(model, {-0.11f, 0.85f, 0}, 0.85f, 0.16f, swing, trousers);
  AddLimb(model, {0.11f, 0.85f, 0}, 0.85f, 0.16f, -swing, trousers);
  model.parts.push_back({"box", {0, 1.16f, 0}, {1, 0, 0, 0}, {0.42f, 0.62f, 0.24f}, Cloth(clothes)});
  AddLimb(model, {-0.27f, 1.44f, 0}, 0.62f, 0.11f, -swing * 0.8f, clothes);
  AddLimb(model, {0.27f, 1.44f, 0}, 0.62f, 0.11f, swing * 0.8f, clothes);
  model.parts.push_back({"sphere", {0, 1.62f, 0}, {1, 0, 0, 0}, {0.26f, 0.28f, 0.26f}, Cloth(skin)});
}

}  // namespace vehicles
