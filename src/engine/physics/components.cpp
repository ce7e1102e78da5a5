// Collider and rigid body members; the world does the work.
#include <cmath>

#include "engine/physics/ground_plane.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"
#include "platform/physics2d.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace engine {

namespace {
// Mirrored objects have negative scale; the absolute value keeps the half extents from going
// negative.
Vec3 AbsScale(const Transform& transform) { return glm::abs(transform.lossyScale()); }
}  // namespace

// ---------------------------------------------------------------- colliders

namespace {
// The first rigid body on an object. Rigidbody is final, so comparing the registered type
// finds what a dynamic_cast would, without one per component on every contact event.
Rigidbody* FirstRigidbody(const GameObject& object) {
  static const TypeInfo& rigidbodyType = detail::TypeFor<Rigidbody>();
  for (const auto& component : object.components()) {
    if (&component->type() == &rigidbodyType) return static_cast<Rigidbody*>(component.get());
  }
  return nullptr;
}
}  // namespace

// Finds the nearest body on this object or its ancestors. A body about to be destroyed is passed
// over and the walk goes on, so a collider that outlives its body joins a parent's body or, with
// none, becomes static.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* up = &transform(); up; up = up->parent()) {
    Rigidbody* body = FirstRigidbody(up->gameObject());
    if (body && !body->IsPendingDestroy()) return body;
  }
  return nullptr;
}

Vec3 Collider::worldCenter() const { return transform().TransformPoint(center); }

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
  // Existing() never makes a world just to leave it. Passing false has the ended trigger pairs
  // reported as exits; the destructor passes true and drops them silently.
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveCollider(*this, false);
}

Collider::~Collider() {
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveCollider(*this, true);
}

// Size (2, 1, 4) at scale (1, 1, -2) gives (1, 0.5, 4).
Vec3 BoxCollider::HalfExtents() const { return glm::abs(size) * AbsScale(transform()) * 0.5f; }

Vec3 SphereCollider::HalfExtents() const {
  const Vec3 scale = AbsScale(transform());
  // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, 2,
  // 3) gives 1.5.
  const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  return {r, r, r};
}

Vec3 CapsuleCollider::HalfExtents() const {
  const Vec3 scale = AbsScale(transform());
  const float r = std::abs(radius) * std::max(scale.x, scale.z);
  // The height includes the round ends, so half of it cannot be less than the radius: radius 1 and
  // height 1 at unit scale give 1, not 0.5.
  return {r, std::max(std::abs(height) * scale.y * 0.5f, r), r};
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider2D(*this); }

void Collider2D::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveCollider2D(*this, false);
}

Collider2D::~Collider2D() {
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveCollider2D(*this, true);
}

Transform& Collision::transform() const { return gameObject->transform(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

// ---------------------------------------------------------------- rigid body

Rigidbody::~Rigidbody() {
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->ForgetRigidbody(*this);
}

void Rigidbody::set_isKinematic(bool kinematic) {
  // Setting the same value again must not reach SetKinematic, which zeroes the body's velocity.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->SetKinematic(*this, kinematic);
}

// The world clears body_ when it lets the body go, so it is read directly: the car controller
// and the AI ask for it on every step.
Vec3 Rigidbody::velocity() const {
  if (!body_) return {0, 0, 0};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, 0, v.y};
}

void Rigidbody::set_velocity(const Vec3& velocity) {
  if (isKinematic_) return;  // held bodies stay put
  // Makes the body if there is none yet, so a velocity set before the first step is kept.
  b2Body* body = body_ ? body_ : PhysicsWorld::Get().BodyOf(*this);
  body->SetLinearVelocity(ground::ToPlane(velocity));
}

// Yaw and Box2D angles turn opposite ways, hence the minus here and in the setter: 0.5 rad/s in
// Box2D reads as y = -0.5.
Vec3 Rigidbody::angularVelocity() const { return {0, body_ ? -body_->GetAngularVelocity() : 0.0f, 0}; }

void Rigidbody::set_angularVelocity(const Vec3& velocity) {
  if (isKinematic_) return;
  b2Body* body = body_ ? body_ : PhysicsWorld::Get().BodyOf(*this);
  body->SetAngularVelocity(-velocity.y);
}

Vec3 Rigidbody::position() const { return transform().position(); }

float Rigidbody::yaw() const { return ground::YawOf(transform()); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  b2Body* body = PhysicsWorld::Get().BodyOf(*this);
  const b2Vec2 f = ground::ToPlane(force);
  switch (mode) {
    case ForceMode::Force:
      body->ApplyForceToCenter(f, true);
      break;
    case ForceMode::Acceleration:
      // Box2D divides a force by the mass, so multiplying first cancels it: 3 m/s² on a mass of
      // 1200 becomes a force of 3600.
      body->ApplyForceToCenter(body->GetMass() * f, true);
      break;
    case ForceMode::Impulse:
      body->ApplyLinearImpulseToCenter(f, true);
      break;
    case ForceMode::VelocityChange:
      body->SetLinearVelocity(body->GetLinearVelocity() + f);
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  // The full rotation applies first and AddForce then drops the vertical part, so a pitched body
  // gets less push along the ground.
  AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic_) return;
  b2Body* body = PhysicsWorld::Get().BodyOf(*this);
  const float t = -torque.y;
  switch (mode) {
    case ForceMode::Force:
      body->ApplyTorque(t, true);
      break;
    case ForceMode::Acceleration:
      // Inertia plays the part here that mass plays in AddForce.
      body->ApplyTorque(body->GetInertia() * t, true);
      break;
    case ForceMode::Impulse:
      body->ApplyAngularImpulse(t, true);
      break;
    case ForceMode::VelocityChange:
      body->SetAngularVelocity(body->GetAngularVelocity() + t);
      break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  transform().set_position(position);
  // Teleport copies the pose from the transform, so the transform must be set first. With no world
  // there is nothing to update: a body made later starts from the transform.
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Teleport(*this);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  transform().set_rotation(rotation);
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Teleport(*this);
}

// ---------------------------------------------------------------- queries

namespace Physics {

// Casts along the ground plane, so the direction's vertical part is ignored and distances are
// measured flat. When nothing is hit, `hit` is left untouched.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             const GameObject* ignore) {
  PhysicsWorld* world = PhysicsWorld::Existing();
  const std::optional<ground::PlaneRay> ray = ground::RayOnPlane(origin, direction, maxDistance);
  if (!world || !ray) return false;
  const b2Vec2 from = ray->from, to = ray->to;
  struct Nearest final : b2RayCastCallback {
    PhysicsWorld* world = nullptr;
    const GameObject* ignore = nullptr;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0};
    float fraction = 1;
    float ReportFixture(b2Fixture* candidate, const b2Vec2& at, const b2Vec2&, float f) override {
      // Returning -1 makes Box2D skip this fixture and go on with the ray unchanged. Triggers and
      // anything at or below `ignore` are passed over this way.
      if (world->IsIgnoredByQueries(candidate, ignore)) return -1;
      fixture = candidate;
      point = at;
      fraction = f;
      // Clips the ray to this hit, so later reports can only be nearer and the last one kept is
      // the nearest. After a hit at 0.8, one at 0.3 replaces it, and nothing beyond 0.3 is
      // reported.
      return f;
    }
  } nearest;
  nearest.world = world;
  nearest.ignore = ignore;
  // Fixtures are built at the start of a step, so a collider enabled since the last one is not
  // found yet.
  world->world().RayCast(&nearest, from, to);
  if (!nearest.fixture) return false;
  hit.collider = world->ColliderOf(nearest.fixture);
  hit.point = ground::FromPlane(nearest.point, origin.y);
  // The plane ray is exactly maxDistance long, so fraction 0.25 of 40 is 10.
  hit.distance = nearest.fraction * maxDistance;
  return hit.collider != nullptr;
}

// Tests on the plane only, so colliders at any height count, and triggers are included, unlike in
// Raycast.
std::vector<Collider*> OverlapCircle(const Vec3& center, float radius) {
  std::vector<Collider*> out;
  PhysicsWorld* world = PhysicsWorld::Existing();
  if (!world) return out;
  b2CircleShape circle;
  // A zero or negative radius becomes a tiny circle, which acts as a point test.
  circle.m_radius = std::max(radius, 0.001f);
  b2Transform at;
  at.Set(ground::ToPlane(center), 0);
  b2AABB box;
  circle.ComputeAABB(&box, at, 0);
  struct Collect final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
      found.push_back(fixture);
      // Returning true keeps the query going; false would end it at the first fixture.
      return true;
    }
  } collect;
  world->world().QueryAABB(&collect, box);
  for (b2Fixture* fixture : collect.found) {
    // The query compares only bounding boxes, so a box corner near the circle can get this far;
    // the exact shape test drops it.
    if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, at, fixture->GetBody()->GetTransform())) {
      if (Collider* collider = world->ColliderOf(fixture)) out.push_back(collider);
    }
  }
  return out;
}

}  // namespace Physics

}  // namespace engine
