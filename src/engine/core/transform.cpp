/*
 * Keeps each transform's world pose and derives it again from the local one only when needed. The
 * setters here write local values and then call Changed, which marks this transform and those
 * below it stale; Refresh later rebuilds the kept pose from the parent's. World-space setters
 * first convert through the parent's current pose, so the parent has to be in place before they
 * run.
 */
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Takes one name per step and follows the first child that matches, without backtracking: if two
// children are called "Body" and only the second holds "Wheel", "Body/Wheel" finds nothing. An
// empty path returns this transform, and a trailing slash changes nothing.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->gameObject().name() == segment) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform& Transform::root() {
  Transform* current = this;
  while (current->parent_) current = current->parent_;
  return *current;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // The world pose is read before the parent changes, since afterwards the same local values give
  // another one.
  const Vec3 position = this->position();
  const Quat rotation = this->rotation();
  const Vec3 scale = lossyScale();
  Runtime::Get().SetParent(*this, parent);
  if (worldPositionStays) {
    set_position(position);
    set_rotation(rotation);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // Divides per axis: a world scale of 2 under a parent scaled by 4 becomes a local 0.5.
    localScale_ = scale / parentScale;
    Changed();
  }
}

// The same sums TransformPoint and the parent's own readings make, so a kept pose is the one
// a fresh computation gives, bit for bit.
void Transform::Refresh() const {
  // Cleared for a root as well, because Changed stops at a transform that is still stale.
  stale_ = false;
  if (!parent_) return;
  // The chain above goes fresh first, a root too: its changes must reach this one again.
  if (parent_->stale_) parent_->Refresh();
  const Vec3 upPosition = parent_->position();
  const Quat upRotation = parent_->rotation();
  const Vec3 upScale = parent_->lossyScale();
  // Scale, then rotate, then move: with an unrotated parent at x = 10 scaled by 2, local x = 1
  // lands at 12.
  world_.position = upPosition + upRotation * (upScale * localPosition_);
  world_.rotation = glm::normalize(upRotation * localRotation_);
  world_.scale = upScale * localScale_;
}

void Transform::Changed() {
  ++version_;
  // Stopping here relies on everything below a stale transform being stale too, which Refresh
  // upholds by refreshing the parents first.
  if (stale_) return;
  stale_ = true;
  for (Transform* child : children_) child->Changed();
}

// The heading is in radians, 0 towards +z and a quarter turn towards +x. A forwardNow passed in
// must match the current pose: it is kept for that version, and ignored when the version is
// already known.
float Transform::HeadingOf(const Vec3* forwardNow) const {
  const uint64_t version = poseVersion();
  if (!headingKept_ || headingVersion_ != version) {
    const Vec3 ahead = forwardNow ? *forwardNow : forward();
    heading_ = std::atan2(ahead.x, ahead.z);
    headingVersion_ = version;
    headingKept_ = true;
  }
  return heading_;
}

void Transform::set_position(const Vec3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  Changed();
}

void Transform::set_rotation(const Quat& rotation) {
  // Removes the parent's turn: a wanted yaw of 120 degrees under a parent at 90 is stored as 30.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
  Changed();
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  set_position(position);
  set_rotation(rotation);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Vec3 scale = lossyScale();
  const Vec3 unrotated = glm::inverse(rotation()) * (world - position());
  // An axis scaled to zero has no inverse, so it yields 0 rather than a division by zero.
  return {scale.x != 0 ? unrotated.x / scale.x : 0, scale.y != 0 ? unrotated.y / scale.y : 0,
          scale.z != 0 ? unrotated.z / scale.z : 0};
}

void Transform::RotateLocalY(float degrees) {
  // Multiplying on the right turns about the transform's own axis, not the parent's.
  localRotation_ = glm::normalize(localRotation_ * math::YawRotation(degrees));
  Changed();
}

void Transform::Rotate(const Vec3& eulerDegrees) {
  localRotation_ = glm::normalize(localRotation_ * math::FromEuler(eulerDegrees));
  Changed();
}

void Transform::LookAt(const Vec3& worldTarget) {
  set_rotation(math::LookRotation(worldTarget - position()));
}

}  // namespace engine
