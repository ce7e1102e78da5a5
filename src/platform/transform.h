#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its world pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view nameOrPath) const;  // among descendants, by relative path
  Transform& root();
  int GetSiblingIndex() const;

  Vec3 localPosition() const { return localPosition_; }
  void set_localPosition(const Vec3& position) {
    localPosition_ = position;
    Changed();
  }
  Quat localRotation() const { return localRotation_; }
  void set_localRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    Changed();
  }
  Vec3 localScale() const { return localScale_; }
  void set_localScale(const Vec3& scale) {
    localScale_ = scale;
    Changed();
  }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void set_localEulerAngles(const Vec3& degrees) {
    localRotation_ = math::FromEuler(degrees);
    Changed();
  }

  // A root's world pose is its local one, read in place; a child's is kept from the last read
  // until it or an ancestor changes (physics, the AI and triggers read them every step).
  Vec3 position() const { return parent_ ? World().position : localPosition_; }
  void set_position(const Vec3& position);
  Quat rotation() const { return parent_ ? World().rotation : localRotation_; }
  void set_rotation(const Quat& rotation);
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void set_eulerAngles(const Vec3& degrees) { set_rotation(math::FromEuler(degrees)); }
  Vec3 lossyScale() const { return parent_ ? World().scale : localScale_; }
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 forward() const { return rotation() * math::kForward; }
  // std::atan2(forward().x, forward().z): the heading about the up axis in radians, kept until
  // the pose changes (physics and the drivers both read it on every step).
  float forwardHeading() const { return HeadingOf(nullptr); }
  // The same, for a caller that has just read forward() and hands it over (one rotation less).
  float forwardHeading(const Vec3& forwardNow) const { return HeadingOf(&forwardNow); }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Turns about the object's own up axis.
  void RotateLocalY(float degrees);
  void Rotate(const Vec3& eulerDegrees);  // in local space
  void LookAt(const Vec3& worldTarget);

  // Differs from any earlier reading whenever the world pose may have changed since: the
  // transform or an ancestor was set (even to the same value) or re-parented.
  uint64_t poseVersion() const {
    if (stale_) Refresh();
    return version_;
  }

 private:
  friend class GameObject;
  friend class Runtime;
  struct WorldPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  const WorldPose& World() const {
    if (stale_) Refresh();
    return world_;
  }
  void Refresh() const;
  float HeadingOf(const Vec3* forwardNow) const;
  // After any change to the local pose or the parent. A stale transform's descendants are all
  // stale (a fresh one's ancestors are all fresh), so the walk stops at the first stale one.
  void Changed();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable WorldPose world_;  // a child's world pose; unused on a root
  mutable bool stale_ = true;
  uint64_t version_ = 0;
  mutable float heading_ = 0;
  mutable uint64_t headingVersion_ = 0;
  mutable bool headingKept_ = false;
};

}  // namespace engine
