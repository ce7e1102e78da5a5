#pragma once
// Which meshes of a frame a pass draws, and in what order: meshes wholly outside the pass's view
// volume are left out, and opaque meshes go nearest first so the depth test rejects what they
// hide before it is shaded. Backend-neutral, so the choice is tested without a window.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/scene_draw_list.h"
#include "platform/math.h"

namespace engine {

// The world box a unit primitive (every mesh spans -0.5..0.5 on each axis) fills under a matrix.
struct WorldBox {
  Vec3 centre{0, 0, 0};
  Vec3 halfSize{0, 0, 0};
};
WorldBox BoxOf(const glm::mat4& world);

// The six planes of a view volume, from its view-projection matrix (clip depth -w..w).
class ViewVolume {
 public:
  explicit ViewVolume(const glm::mat4& viewProjection);
  // False only when the box lies wholly outside one plane: a box that may show is kept.
  bool MayShow(const WorldBox& box) const;

 private:
  glm::vec4 planes_[6];
};

// The lists of one frame, as indices into scene.meshes; kept between frames so they stop
// allocating once grown.
class DrawOrder {
 public:
  // The opaque meshes (alpha 1) the view may show, nearest to `eye` first, and the translucent
  // ones, in scene order (their blending depends on it).
  void ForView(const SceneDrawList& scene, const glm::mat4& viewProjection, const Vec3& eye);
  // The meshes that cast a shadow (alpha at least 0.5) inside the sun's volume.
  void ForShadow(const SceneDrawList& scene, const glm::mat4& sunViewProjection);

  const std::vector<uint32_t>& opaque() const { return opaque_; }
  const std::vector<uint32_t>& translucent() const { return translucent_; }
  const std::vector<uint32_t>& casters() const { return casters_; }

 private:
  std::vector<std::pair<float, uint32_t>> keyed_;
  std::vector<uint32_t> opaque_, translucent_, casters_;
};

}  // namespace engine
