#include "engine/render/draw_order.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kOpaque = 0.999f;      // alpha from which a mesh is drawn without blending
constexpr float kCastsShadow = 0.5f;   // alpha from which a mesh casts a shadow

float DistanceSquared(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

WorldBox BoxOf(const glm::mat4& world) {
  WorldBox box;
  box.centre = Vec3(world[3]);
  for (int axis = 0; axis < 3; ++axis) {
    box.halfSize[axis] =
        0.5f * (std::abs(world[0][axis]) + std::abs(world[1][axis]) + std::abs(world[2][axis]));
  }
  return box;
}

ViewVolume::ViewVolume(const glm::mat4& m) {
  // Rows of the matrix: each plane is the last row plus or minus one of the others.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_[0] = row3 + row0;
  planes_[1] = row3 - row0;
  planes_[2] = row3 + row1;
  planes_[3] = row3 - row1;
  planes_[4] = row3 + row2;
  planes_[5] = row3 - row2;
}

bool ViewVolume::MayShow(const WorldBox& box) const {
  for (const glm::vec4& plane : planes_) {
    const Vec3 normal(plane);
    const float reach = glm::dot(glm::abs(normal), box.halfSize);
    if (glm::dot(normal, box.centre) + plane.w + reach < 0) return false;
  }
  return true;
}

void DrawOrder::ForView(const SceneDrawList& scene, const glm::mat4& viewProjection, const Vec3& eye) {
  opaque_.clear();
  translucent_.clear();
  keyed_.clear();
  const ViewVolume volume(viewProjection);
  for (uint32_t i = 0; i < scene.meshes.size(); ++i) {
    const MeshDraw& draw = scene.meshes[i];
    const WorldBox box = BoxOf(draw.world);
    if (!volume.MayShow(box)) continue;
    if (draw.material.color.a < kOpaque) {
      translucent_.push_back(i);
    } else {
      keyed_.emplace_back(DistanceSquared(box.centre, eye), i);
    }
  }
  // Sorting the keys beside the indices keeps the comparisons off the meshes.
  std::stable_sort(keyed_.begin(), keyed_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, index] : keyed_) opaque_.push_back(index);
}

void DrawOrder::ForShadow(const SceneDrawList& scene, const glm::mat4& sunViewProjection) {
  casters_.clear();
  const ViewVolume volume(sunViewProjection);
  for (uint32_t i = 0; i < scene.meshes.size(); ++i) {
    const MeshDraw& draw = scene.meshes[i];
    if (draw.material.color.a >= kCastsShadow && volume.MayShow(BoxOf(draw.world))) casters_.push_back(i);
  }
}

}  // namespace engine
