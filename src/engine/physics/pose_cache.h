#pragma once
// Remembers the local poses of a transform and its parents as they were last read, so a
// physics step can tell "nothing moved" with a few compares instead of recomputing the world
// pose (matrix walk and an atan2) of every body and static collider.
//
// Only the live transform is dereferenced: each cached parent pointer is compared with the
// live parent() before going on, so a re-parented or destroyed ancestor just reads as a change.
#include <cstring>
#include <vector>

#include "platform/math.h"
#include "platform/transform.h"

namespace engine {

class PoseCache {
 public:
  // True when the transform chain and `center` are exactly as stored. Compared bit for bit:
  // a value that only compares equal (+0 and -0) just costs one recomputation.
  bool Matches(const Transform& transform, const Vec3& center) const {
    if (!valid_ || !Same(center_, center)) return false;
    const Transform* live = &transform;
    for (const Level& level : chain_) {
      if (live != level.transform || !Same(level.pose, PoseOf(*live))) return false;
      live = live->parent();
    }
    return live == nullptr;
  }

  void Store(const Transform& transform, const Vec3& center) {
    chain_.clear();  // keeps its capacity
    for (const Transform* live = &transform; live; live = live->parent()) {
      chain_.push_back({live, PoseOf(*live)});
    }
    center_ = center;
    valid_ = true;
  }

 private:
  struct LocalPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  struct Level {
    const Transform* transform;
    LocalPose pose;
  };
  static LocalPose PoseOf(const Transform& transform) {
    return {transform.localPosition(), transform.localRotation(), transform.localScale()};
  }
  template <class T>
  static bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

  std::vector<Level> chain_;
  Vec3 center_{0, 0, 0};
  bool valid_ = false;
};

}  // namespace engine
