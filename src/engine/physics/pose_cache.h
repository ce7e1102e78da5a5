#pragma once
// Remembers a transform's pose version (and a collider centre) as last synced, so a physics
// step can tell "nothing moved" with two compares instead of recomputing the world pose
// (matrix walk and an atan2) of every body and static collider. The version changes whenever
// the transform or an ancestor is set or re-parented; a set that wrote the same value just
// costs one recomputation, which gives what the skip would have.
#include <cstdint>
#include <cstring>

#include "platform/math.h"
#include "platform/transform.h"

namespace engine {

class PoseCache {
 public:
  // True when the transform and `center` are as stored. The centre is compared bit for bit,
  // like the pose: a value that only compares equal (+0 and -0) costs one recomputation.
  bool Matches(const Transform& transform, const Vec3& center) const {
    return transform_ == &transform && transform.poseVersion() == version_ &&
           std::memcmp(&center_, &center, sizeof(Vec3)) == 0;
  }

  void Store(const Transform& transform, const Vec3& center) {
    transform_ = &transform;
    version_ = transform.poseVersion();
    center_ = center;
  }

 private:
  const Transform* transform_ = nullptr;
  uint64_t version_ = 0;
  Vec3 center_{0, 0, 0};
};

}  // namespace engine
