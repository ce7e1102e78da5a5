#pragma once
// Rigid bodies and colliders on flat ground. Bodies move on the ground plane (x and z) and
// turn about the up axis; the height of a transform is kept as it is. Trigger volumes are
// boxes, spheres or capsules in 3D: they also compare heights.
//
// The physics world is created on demand by the first collider or rigid body that needs it
// and plugs itself into the running frame loop; it goes away with the last of them.
//
// Contact events reach the behaviours of the objects involved after each physics step, in a
// fixed order: collision enters, then trigger exits, then trigger enters and stays by trigger
// creation order:
//   OnCollisionEnter(Collision)   once when two solid colliders start touching;
//   OnTriggerEnter(Collider)      on the first step a collider overlaps a trigger;
//   OnTriggerStay(Collider)       every following step it still overlaps, once per collider;
//   OnTriggerExit(Collider)       when it stops overlapping, is disabled, hidden or destroyed.
// Trigger events need a rigid body (dynamic or kinematic) on at least one side.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

class b2Body;  // the simulation's own body; only the physics world touches it

namespace engine {

class Rigidbody;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

// The enabled flag is the behaviour's. Shape fields (center, size, isTrigger, ...) are read
// at the first physics step after the collider is enabled; to change them later, disable
// and enable it again.
class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};

  // The rigid body this collider moves with (on its object or a parent), or none.
  Rigidbody* attachedRigidbody() const;
  // World-space centre of the shape.
  Vec3 worldCenter() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  // Half extents in the collider's own axes, scale applied.
  virtual Vec3 HalfExtents() const = 0;
  virtual bool IsRound() const { return false; }

 private:
  friend class PhysicsWorld;
  long sequence_ = 0;  // creation order among colliders, for a stable event order
};

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};
  Vec3 HalfExtents() const override;
};

// A circle on the ground plane, a sphere for trigger heights.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  Vec3 HalfExtents() const override;
  bool IsRound() const override { return true; }
};

// Upright capsule: a circle of `radius` on the ground plane, `height` tall.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  Vec3 HalfExtents() const override;
  bool IsRound() const override { return true; }
};

struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  Vec3 relativeVelocity{0, 0, 0};
  Vec3 point{0, 0, 0};
  Transform& transform() const;
};

// A body of the ground-plane simulation. Velocities are in world units per second; the
// angular velocity is about the up axis, in radians per second (positive turns right).
class Rigidbody final : public Component {
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;

  bool isKinematic() const { return isKinematic_; }
  // A kinematic body is held: it stops at once, stays where it is unless moved by code, and
  // keeps its trigger contacts. Switching back leaves it at rest.
  void set_isKinematic(bool kinematic);

  Vec3 velocity() const;
  void set_velocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void set_angularVelocity(const Vec3& velocity);
  Vec3 position() const;
  float yaw() const;  // degrees, the transform convention

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Teleports the body (and its transform) on the next physics step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes();
  bool isKinematic_ = false;
  b2Body* body_ = nullptr;  // set while the world holds a body for it; read on every velocity call
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  float distance = 0;
  Transform& transform() const;
};

namespace Physics {
// Nearest solid collider hit along the ground-plane projection of the ray; triggers and the
// colliders of `ignore` (and its children) are skipped.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             const GameObject* ignore = nullptr);
// Solid and trigger colliders whose ground-plane shape overlaps the circle.
std::vector<Collider*> OverlapCircle(const Vec3& center, float radius);

// Several rays that share one patch of ground (a car's sensor rays): the patch is searched
// once, and each ray then tests only the colliders found there. A ray hits what Raycast hits;
// one that leaves the patch is cast by Raycast itself. Rays are cast right after Gather, in
// the same step, and skip the colliders of `ignore` as Raycast does.
class RayArea {
 public:
  RayArea() { found_.reserve(32); }  // room for a busy street, so readings do not allocate
  // The patch swept by rays of `maxDistance` along `direction` from each of `origins`.
  void Gather(const Vec3* origins, int count, const Vec3& direction, float maxDistance,
              const GameObject* ignore);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const;

  struct Found {
    const void* shape;  // the physics world's record of one collider shape
    float minX, minZ, maxX, maxZ;  // its broadphase box
  };

 private:
  std::vector<Found> found_;  // solid and not ignored; kept for its capacity
  const GameObject* ignore_ = nullptr;
  float minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1;
  bool gathered_ = false;
};
}  // namespace Physics

// Registers Rigidbody, the colliders, their 2D counterparts and the mesh renderer.
void RegisterPhysicsTypes();

}  // namespace engine
