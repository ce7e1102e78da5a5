#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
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
  void set_localPosition(const Vec3& position) { localPosition_ = position; }
  Quat localRotation() const { return localRotation_; }
  void set_localRotation(const Quat& rotation) { localRotation_ = glm::normalize(rotation); }
  Vec3 localScale() const { return localScale_; }
  void set_localScale(const Vec3& scale) { localScale_ = scale; }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void set_localEulerAngles(const Vec3& degrees) { localRotation_ = math::FromEuler(degrees); }

  // A root's world pose is its local one: read in place, as physics and the AI do every step.
  Vec3 position() const { return parent_ ? PositionUnderParent() : localPosition_; }
  void set_position(const Vec3& position);
  Quat rotation() const { return parent_ ? RotationUnderParent() : localRotation_; }
  void set_rotation(const Quat& rotation);
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void set_eulerAngles(const Vec3& degrees) { set_rotation(math::FromEuler(degrees)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Turns about the object's own up axis.
  void RotateLocalY(float degrees);
  void Rotate(const Vec3& eulerDegrees);  // in local space
  void LookAt(const Vec3& worldTarget);

 private:
  friend class GameObject;
  friend class Runtime;
  Vec3 PositionUnderParent() const;
  Quat RotationUnderParent() const;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
