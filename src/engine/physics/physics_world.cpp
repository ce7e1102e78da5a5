#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ground_plane.h"
#include "platform/transform.h"

namespace engine {

namespace {
PhysicsWorld* gWorld = nullptr;

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMinHalfExtent = 0.01f;

template <class T>
T* ResolveAs(Handle handle) {
  return dynamic_cast<T*>(detail::Resolve(handle));
}

bool Gone(const Object& object) { return object.IsPendingDestroy(); }

// Behaviours that should hear about a contact of `collider`: those on its object, then
// those on the object of its rigid body when that is another one.
std::vector<Behaviour*> Listeners(const Collider& collider, uint32_t hook) {
  std::vector<Behaviour*> out;
  auto collect = [&out, hook](const GameObject& object) {
    for (const auto& component : object.components()) {
      auto* behaviour = dynamic_cast<Behaviour*>(component.get());
      if (behaviour && (behaviour->type().hooks & hook)) out.push_back(behaviour);
    }
  };
  collect(collider.gameObject());
  if (Rigidbody* body = collider.attachedRigidbody()) {
    if (&body->gameObject() != &collider.gameObject()) collect(body->gameObject());
  }
  return out;
}

bool CanHear(const Behaviour& behaviour) {
  return !Gone(behaviour) && !Gone(behaviour.gameObject()) && behaviour.isActiveAndEnabled();
}

void NotifyTrigger(ContactPhase phase, Collider& receiver, Collider& other) {
  const uint32_t hook = phase == ContactPhase::Enter  ? kHookTriggerEnter
                        : phase == ContactPhase::Stay ? kHookTriggerStay
                                                      : kHookTriggerExit;
  const Handle otherHandle = other.GetHandle();
  for (Behaviour* behaviour : Listeners(receiver, hook)) {
    // A callback may destroy the other collider's object; it still exists until frame end.
    if (!detail::Resolve(otherHandle) || !CanHear(*behaviour)) continue;
    if (phase == ContactPhase::Enter) behaviour->OnTriggerEnter(other);
    if (phase == ContactPhase::Stay) behaviour->OnTriggerStay(other);
    if (phase == ContactPhase::Exit) behaviour->OnTriggerExit(other);
  }
}

void NotifyTrigger2D(ContactPhase phase, Collider2D& receiver, Collider2D& other) {
  const uint32_t hook = phase == ContactPhase::Enter ? kHookTriggerEnter2D : kHookTriggerExit2D;
  std::vector<Behaviour*> listeners;
  for (const auto& component : receiver.gameObject().components()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour && (behaviour->type().hooks & hook)) listeners.push_back(behaviour);
  }
  for (Behaviour* behaviour : listeners) {
    if (!CanHear(*behaviour)) continue;
    if (phase == ContactPhase::Enter) behaviour->OnTriggerEnter2D(other);
    if (phase == ContactPhase::Exit) behaviour->OnTriggerExit2D(other);
  }
}

b2Vec2 PlanePositionOf(const Transform& transform) { return ground::ToPlane(transform.position()); }

bool Moved(const b2Vec2& a, const b2Vec2& b, float angleA, float angleB) {
  return std::abs(a.x - b.x) > 1e-5f || std::abs(a.y - b.y) > 1e-5f ||
         std::abs(angleA - angleB) > 1e-5f;
}
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  if (!gWorld) {
    gWorld = new PhysicsWorld();
    Runtime::Get().AddSystem(gWorld);
  }
  return *gWorld;
}

PhysicsWorld* PhysicsWorld::Existing() { return gWorld; }

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, 0)) { world_.SetContactListener(this); }

PhysicsWorld::~PhysicsWorld() { world_.SetContactListener(nullptr); }

// Frees the world once nothing uses it, so a scene without physics (or a new runtime) starts
// clean. Never called while the runtime walks its systems.
void PhysicsWorld::ReleaseIfUnused() {
  if (inStep_ || !bodies_.empty() || !colliders_.empty() || !colliders2D_.empty() ||
      !pendingExits_.empty() || !pendingExits2D_.empty()) {
    return;
  }
  if (Runtime* runtime = Runtime::Current()) runtime->RemoveSystem(this);
  gWorld = nullptr;
  delete this;
}

// ---------------------------------------------------------------- bodies

b2Body* PhysicsWorld::FindBody(const Rigidbody& body) const {
  auto it = bodyIndex_.find(&body);
  return it == bodyIndex_.end() ? nullptr : bodies_.at(it->second).body;
}

b2Body* PhysicsWorld::BodyOf(Rigidbody& rigidbody) {
  if (b2Body* existing = FindBody(rigidbody)) return existing;
  const Transform& transform = rigidbody.transform();
  b2BodyDef def;
  def.type = rigidbody.isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
  def.position = PlanePositionOf(transform);
  def.angle = ground::AngleFromYaw(ground::YawOf(transform.rotation()));
  def.linearDamping = std::max(rigidbody.drag, 0.0f);
  def.angularDamping = std::max(rigidbody.angularDrag, 0.0f);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rigidbody);
  BodyRecord record;
  record.rigidbody = &rigidbody;
  record.body = world_.CreateBody(&def);
  record.lastPosition = def.position;
  record.lastAngle = def.angle;
  const long sequence = ++nextSequence_;
  bodies_.emplace(sequence, record);
  bodyIndex_[&rigidbody] = sequence;
  UpdateMass(record.body, rigidbody);
  return record.body;
}

void PhysicsWorld::UpdateMass(b2Body* body, const Rigidbody& rigidbody) {
  if (body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  b2MassData data;
  body->GetMassData(&data);
  const float mass = rigidbody.mass > 0 ? rigidbody.mass : 1.0f;
  if (data.mass > 0) {
    data.I *= mass / data.mass;
  } else {
    data.I = mass;
  }
  data.mass = mass;
  body->SetMassData(&data);
}

void PhysicsWorld::SetKinematic(Rigidbody& rigidbody, bool kinematic) {
  b2Body* body = FindBody(rigidbody);
  if (!body) return;
  // SetType ends Box2D's contacts on the spot; triggers do not depend on them.
  body->SetLinearVelocity(b2Vec2(0, 0));
  body->SetAngularVelocity(0);
  body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
  UpdateMass(body, rigidbody);
  body->SetAwake(true);
}

void PhysicsWorld::Teleport(Rigidbody& rigidbody) {
  auto it = bodyIndex_.find(&rigidbody);
  if (it == bodyIndex_.end()) return;
  BodyRecord& record = bodies_.at(it->second);
  const Transform& transform = rigidbody.transform();
  record.lastPosition = PlanePositionOf(transform);
  record.lastAngle = ground::AngleFromYaw(ground::YawOf(transform.rotation()));
  record.body->SetTransform(record.lastPosition, record.lastAngle);
  record.body->SetAwake(true);
}

void PhysicsWorld::ForgetRigidbody(Rigidbody& rigidbody) {
  auto it = bodyIndex_.find(&rigidbody);
  if (it == bodyIndex_.end()) return;
  BodyRecord record = bodies_.at(it->second);
  bodies_.erase(it->second);
  bodyIndex_.erase(it);
  for (auto& [sequence, collider] : colliders_) {
    if (collider.body == record.body) {
      collider.body = nullptr;  // DestroyBody takes the fixtures with it
      collider.fixture = nullptr;
      collider.rigidbody = nullptr;
    }
  }
  world_.DestroyBody(record.body);
  ReleaseIfUnused();
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider& collider) {
  if (colliderIndex_.count(&collider)) return;
  if (collider.sequence_ == 0) collider.sequence_ = ++nextSequence_;
  ColliderRecord record;
  record.collider = &collider;
  record.handle = collider.GetHandle();
  // The shape is built at the next step, so fields set right after AddComponent count.
  colliders_.emplace(collider.sequence_, record);
  colliderIndex_[&collider] = collider.sequence_;
}

void PhysicsWorld::AttachPendingFixtures() {
  for (auto& [sequence, record] : colliders_) {
    if (!record.fixture && !Gone(*record.collider)) AttachFixture(record);
  }
}

void PhysicsWorld::AttachFixture(ColliderRecord& record) {
  Collider& collider = *record.collider;
  const Transform& transform = collider.transform();
  const Vec3 center = collider.worldCenter();
  const float yaw = ground::YawOf(transform.rotation());
  b2Vec2 offset(0, 0);
  float angle = 0;
  record.rigidbody = collider.attachedRigidbody();
  if (record.rigidbody) {
    record.body = BodyOf(*record.rigidbody);
    const Transform& bodyTransform = record.rigidbody->transform();
    const float bodyYaw = ground::YawOf(bodyTransform.rotation());
    offset = ground::ToLocal(center - bodyTransform.position(), bodyYaw);
    angle = ground::AngleFromYaw(yaw - bodyYaw);
    record.ownsBody = false;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ground::ToPlane(center);
    def.angle = ground::AngleFromYaw(yaw);
    record.body = world_.CreateBody(&def);
    record.ownsBody = true;
    record.lastPosition = def.position;
    record.lastAngle = def.angle;
  }
  const Vec3 half = collider.HalfExtents();
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (collider.IsRound()) {
    circle.m_p = offset;
    circle.m_radius = std::max(std::max(half.x, half.z), kMinHalfExtent);
    def.shape = &circle;
  } else {
    box.SetAsBox(std::max(half.x, kMinHalfExtent), std::max(half.z, kMinHalfExtent), offset, angle);
    def.shape = &box;
  }
  def.isSensor = collider.isTrigger;
  def.density = collider.isTrigger ? 0.0f : 1.0f;
  def.friction = 0.3f;
  def.restitution = 0;
  // Triggers stay in the broadphase for our own overlap queries, but Box2D pairs them with
  // nothing.
  if (collider.isTrigger) def.filter.maskBits = 0;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
  record.fixture = record.body->CreateFixture(&def);
  if (record.rigidbody) UpdateMass(record.body, *record.rigidbody);
}

void PhysicsWorld::DetachFixture(ColliderRecord& record) {
  if (record.ownsBody) {
    if (record.body) world_.DestroyBody(record.body);
  } else if (record.body && record.fixture) {
    record.body->DestroyFixture(record.fixture);
    if (record.rigidbody) UpdateMass(record.body, *record.rigidbody);
  }
  record.body = nullptr;
  record.fixture = nullptr;
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool silent) {
  auto it = colliderIndex_.find(&collider);
  if (it == colliderIndex_.end()) return;
  const long sequence = it->second;
  DetachFixture(colliders_.at(sequence));
  colliders_.erase(sequence);
  colliderIndex_.erase(it);
  if (silent) {
    triggers_.Drop(sequence, nullptr);
    const Handle handle = collider.GetHandle();
    std::erase_if(pendingExits_, [handle](const TriggerChange& change) {
      return change.payload.trigger == handle || change.payload.other == handle;
    });
  } else {
    std::vector<TriggerChange> exits;
    triggers_.Drop(sequence, &exits);
    // A destroyed collider is only alive until the end of this frame: tell the others now.
    // A disabled one is reported after the next step, like any other contact change.
    if (Gone(collider) || Gone(collider.gameObject())) {
      DeliverTriggers(exits);
    } else {
      pendingExits_.insert(pendingExits_.end(), exits.begin(), exits.end());
    }
  }
  ReleaseIfUnused();
}

Collider* PhysicsWorld::ColliderOf(const b2Fixture* fixture) const {
  auto* record = reinterpret_cast<const ColliderRecord*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
  return record ? record->collider : nullptr;
}

bool PhysicsWorld::IsIgnoredByQueries(const b2Fixture* fixture, const GameObject* ignore) const {
  if (fixture->IsSensor()) return true;
  if (!ignore) return false;
  const Collider* collider = ColliderOf(fixture);
  for (const Transform* up = collider ? &collider->transform() : nullptr; up; up = up->parent()) {
    if (&up->gameObject() == ignore) return true;
  }
  return false;
}

void PhysicsWorld::OnDestroying(Object& object) {
  auto* rigidbody = dynamic_cast<Rigidbody*>(&object);
  if (!rigidbody || !bodyIndex_.count(rigidbody)) return;
  // Colliders that stay (the body went, its object did not) become static ones.
  std::vector<Collider*> survivors;
  for (auto& [sequence, record] : colliders_) {
    if (record.rigidbody == rigidbody && !Gone(*record.collider) &&
        !Gone(record.collider->gameObject())) {
      survivors.push_back(record.collider);
    }
  }
  for (Collider* collider : survivors) RemoveCollider(*collider, false);
  auto it = bodyIndex_.find(rigidbody);
  world_.DestroyBody(bodies_.at(it->second).body);
  bodies_.erase(it->second);
  bodyIndex_.erase(it);
  for (auto& [sequence, record] : colliders_) {
    if (record.rigidbody == rigidbody) {
      record.body = nullptr;
      record.fixture = nullptr;
      record.rigidbody = nullptr;
    }
  }
  for (Collider* collider : survivors) AddCollider(*collider);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::SyncFromTransforms() {
  for (auto& [sequence, record] : bodies_) {
    const Transform& transform = record.rigidbody->transform();
    const b2Vec2 position = PlanePositionOf(transform);
    const float angle = ground::AngleFromYaw(ground::YawOf(transform.rotation()));
    if (Moved(position, record.lastPosition, angle, record.lastAngle)) {
      record.body->SetTransform(position, angle);
      record.body->SetAwake(true);
      record.lastPosition = position;
      record.lastAngle = angle;
    }
  }
  for (auto& [sequence, record] : colliders_) {
    if (!record.ownsBody || !record.body) continue;
    const b2Vec2 position = ground::ToPlane(record.collider->worldCenter());
    const float angle =
        ground::AngleFromYaw(ground::YawOf(record.collider->transform().rotation()));
    if (Moved(position, record.lastPosition, angle, record.lastAngle)) {
      record.body->SetTransform(position, angle);
      record.lastPosition = position;
      record.lastAngle = angle;
    }
  }
}

void PhysicsWorld::SyncToTransforms() {
  for (auto& [sequence, record] : bodies_) {
    b2Body* body = record.body;
    if (!body->IsAwake()) continue;
    const b2Vec2 position = body->GetPosition();
    const float angle = body->GetAngle();
    if (!Moved(position, record.lastPosition, angle, record.lastAngle)) continue;
    Transform& transform = record.rigidbody->transform();
    const Quat rotation = transform.rotation();
    const float turn = ground::YawFromAngle(angle) - ground::YawOf(rotation);
    transform.SetPositionAndRotation(ground::FromPlane(position, transform.position().y),
                                     math::AngleAxis(turn, math::kUp) * rotation);
    record.lastPosition = position;
    record.lastAngle = ground::AngleFromYaw(ground::YawOf(transform.rotation()));
  }
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  if (a->IsSensor() || b->IsSensor()) return;
  Collider* colliderA = ColliderOf(a);
  Collider* colliderB = ColliderOf(b);
  if (!colliderA || !colliderB) return;
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const b2Vec2 point = contact->GetManifold()->pointCount > 0 ? manifold.points[0]
                                                               : a->GetBody()->GetPosition();
  const b2Vec2 velocity = a->GetBody()->GetLinearVelocity() - b->GetBody()->GetLinearVelocity();
  // Only recorded here: behaviours hear about it after the step.
  contacts_.push_back({colliderA->GetHandle(), colliderB->GetHandle(), Vec3(velocity.x, 0, velocity.y),
                       ground::FromPlane(point, colliderA->worldCenter().y)});
}

void PhysicsWorld::Step(float step) {
  inStep_ = true;
  AttachPendingFixtures();
  SyncFromTransforms();
  contacts_.clear();
  world_.Step(step, kVelocityIterations, kPositionIterations);
  SyncToTransforms();
  std::vector<PendingContact> contacts = std::move(contacts_);
  contacts_.clear();
  std::vector<TriggerChange> changes = std::move(pendingExits_);
  pendingExits_.clear();
  FindTriggerOverlaps(changes);
  std::vector<Change2D> changes2D = std::move(pendingExits2D_);
  pendingExits2D_.clear();
  FindOverlaps2D(changes2D);
  DeliverCollisions(contacts);
  DeliverTriggers(changes);
  Deliver2D(changes2D);
  inStep_ = false;
}

void PhysicsWorld::FindTriggerOverlaps(std::vector<TriggerChange>& changes) {
  struct Collect final : b2QueryCallback {
    std::vector<b2Fixture*>* found = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
      found->push_back(fixture);
      return true;
    }
  };
  std::vector<b2Fixture*> found;
  std::vector<const ColliderRecord*> hits;
  triggers_.BeginStep();
  const size_t stepStart = changes.size();
  for (auto& [sequence, trigger] : colliders_) {
    if (!trigger.collider->isTrigger || !trigger.fixture) continue;
    const b2Shape* shape = trigger.fixture->GetShape();
    const b2Transform& transform = trigger.body->GetTransform();
    b2AABB box;
    shape->ComputeAABB(&box, transform, 0);
    found.clear();
    Collect collect;
    collect.found = &found;
    world_.QueryAABB(&collect, box);
    const Vec3 center = trigger.collider->worldCenter();
    const float halfHeight = trigger.collider->HalfExtents().y;
    hits.clear();
    for (b2Fixture* fixture : found) {
      if (fixture == trigger.fixture || fixture->GetBody() == trigger.body) continue;
      const auto* other = reinterpret_cast<const ColliderRecord*>(fixture->GetUserData().pointer);
      if (!other || (!trigger.rigidbody && !other->rigidbody)) continue;
      // A pair of triggers is reported once, from the older one.
      if (other->collider->isTrigger && other->collider->sequence_ < sequence) continue;
      const float otherY = other->collider->worldCenter().y;
      if (std::abs(otherY - center.y) > halfHeight + other->collider->HalfExtents().y) continue;
      if (!b2TestOverlap(shape, 0, fixture->GetShape(), 0, transform, fixture->GetBody()->GetTransform())) {
        continue;
      }
      hits.push_back(other);
    }
    std::sort(hits.begin(), hits.end(), [](const ColliderRecord* a, const ColliderRecord* b) {
      return a->collider->sequence_ < b->collider->sequence_;
    });
    for (const ColliderRecord* other : hits) {
      triggers_.Seen({sequence, other->collider->sequence_}, Pair3D{trigger.handle, other->handle},
                     changes);
    }
  }
  triggers_.EndStep(changes, stepStart);
}

void PhysicsWorld::DeliverCollisions(const std::vector<PendingContact>& contacts) {
  for (const PendingContact& contact : contacts) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = ResolveAs<Collider>(side == 0 ? contact.a : contact.b);
      Collider* other = ResolveAs<Collider>(side == 0 ? contact.b : contact.a);
      if (!self || !other) continue;
      Collision collision;
      collision.gameObject = &other->gameObject();
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      collision.relativeVelocity = side == 0 ? contact.relativeVelocity : -contact.relativeVelocity;
      collision.point = contact.point;
      for (Behaviour* behaviour : Listeners(*self, kHookCollisionEnter)) {
        if (CanHear(*behaviour) && detail::Resolve(contact.a) && detail::Resolve(contact.b)) {
          behaviour->OnCollisionEnter(collision);
        }
      }
    }
  }
}

void PhysicsWorld::DeliverTriggers(const std::vector<TriggerChange>& changes) {
  for (const TriggerChange& change : changes) {
    Collider* trigger = ResolveAs<Collider>(change.payload.trigger);
    Collider* other = ResolveAs<Collider>(change.payload.other);
    if (!trigger || !other) continue;
    NotifyTrigger(change.phase, *trigger, *other);
    if (detail::Resolve(change.payload.trigger) && detail::Resolve(change.payload.other)) {
      NotifyTrigger(change.phase, *other, *trigger);
    }
  }
}

void PhysicsWorld::Deliver2D(const std::vector<Change2D>& changes) {
  for (const Change2D& change : changes) {
    auto* trigger = ResolveAs<Collider2D>(change.payload.trigger);
    auto* other = ResolveAs<Collider2D>(change.payload.other);
    if (!trigger || !other) continue;
    NotifyTrigger2D(change.phase, *trigger, *other);
    if (detail::Resolve(change.payload.trigger) && detail::Resolve(change.payload.other)) {
      NotifyTrigger2D(change.phase, *other, *trigger);
    }
  }
}

}  // namespace engine
