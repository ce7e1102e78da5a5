#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/shape_overlap.h"
#include "platform/transform.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMinHalfExtent = 0.01f;

// Handles are never reused, so one that still resolves is the collider it was taken from.
template <class T>
T* ResolveAs(Handle handle) {
  return static_cast<T*>(detail::Resolve(handle));
}

bool Gone(const Object& object) { return object.IsPendingDestroy(); }

// The behaviours of an object (and of its body's object) that take one hook, gathered before
// any is called, since a callback may add or remove components. Most objects have a handful,
// so they sit in place; the list spills to the heap only past that.
class Listeners {
 public:
  Listeners(const GameObject& object, uint32_t hook) { Collect(object, hook); }
  Listeners(const Collider& collider, uint32_t hook) {
    Collect(collider.gameObject(), hook);
    if (Rigidbody* body = collider.attachedRigidbody()) {
      if (&body->gameObject() != &collider.gameObject()) Collect(body->gameObject(), hook);
    }
  }
  Behaviour* const* begin() const { return spilled_.empty() ? inline_.data() : spilled_.data(); }
  Behaviour* const* end() const { return begin() + (spilled_.empty() ? count_ : spilled_.size()); }

 private:
  void Collect(const GameObject& object, uint32_t hook) {
    for (const auto& component : object.components()) {
      // Only behaviour types have hooks, so the flag test stands in for a dynamic_cast.
      if (component->type().hooks & hook) Add(static_cast<Behaviour*>(component.get()));
    }
  }
  void Add(Behaviour* behaviour) {
    if (spilled_.empty() && count_ < inline_.size()) {
      inline_[count_++] = behaviour;
      return;
    }
    if (spilled_.empty()) spilled_.assign(inline_.begin(), inline_.begin() + count_);
    spilled_.push_back(behaviour);
  }
  std::array<Behaviour*, 8> inline_{};
  size_t count_ = 0;
  std::vector<Behaviour*> spilled_;
};

bool CanHear(const Behaviour& behaviour) {
  return !Gone(behaviour) && !Gone(behaviour.gameObject()) && behaviour.isActiveAndEnabled();
}

void NotifyTrigger(ContactPhase phase, Collider& receiver, Collider& other) {
  const uint32_t hook = phase == ContactPhase::Enter  ? kHookTriggerEnter
                        : phase == ContactPhase::Stay ? kHookTriggerStay
                                                      : kHookTriggerExit;
  // Most stays have no listener anywhere in the scene: skip the walk over both objects.
  if (!Runtime::Get().AnyBehaviourHas(hook)) return;
  const Handle otherHandle = other.GetHandle();
  for (Behaviour* behaviour : Listeners(receiver, hook)) {
    // A callback may destroy the other collider's object; it still exists until frame end.
    if (!detail::Resolve(otherHandle) || !CanHear(*behaviour)) continue;
    if (phase == ContactPhase::Enter) behaviour->OnTriggerEnter(other);
    if (phase == ContactPhase::Stay) behaviour->OnTriggerStay(other);
    if (phase == ContactPhase::Exit) behaviour->OnTriggerExit(other);
  }
}

void NotifyTrigger(ContactPhase phase, Collider2D& receiver, Collider2D& other) {
  const uint32_t hook = phase == ContactPhase::Enter ? kHookTriggerEnter2D : kHookTriggerExit2D;
  if (!Runtime::Get().AnyBehaviourHas(hook)) return;
  for (Behaviour* behaviour : Listeners(receiver.gameObject(), hook)) {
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
  Engine* engine = Engine::Current();
  assert(engine && "physics needs an engine");
  return engine->physics();
}

PhysicsWorld* PhysicsWorld::Existing() {
  Engine* engine = Engine::Current();
  return engine ? engine->existingPhysics() : nullptr;
}

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, 0)) {
  world_.SetContactListener(this);
  // Room for a busy city block up front, so the per-step lists rarely grow mid-level (a few
  // kilobytes); past this they grow once to the busiest step and are reused from then on.
  contacts_.reserve(64);
  deliveringContacts_.reserve(64);
  stepChanges_.reserve(256);
  pendingExits_.reserve(256);  // the two swap every step
  scratchFound_.reserve(64);
  scratchCandidates_.reserve(512);
  fixedPairs_.reserve(128);
  triggers_.Reserve(256);
}

PhysicsWorld::~PhysicsWorld() { world_.SetContactListener(nullptr); }

// Once it holds nothing the engine frees the world, so the next scene with physics starts on a
// fresh Box2D world: its broadphase then hands out proxies, and so orders contacts, exactly as
// in a run that starts there. Never called while the runtime walks its systems. Returns at
// once after, as `this` is gone.
void PhysicsWorld::FreeWhenEmpty() {
  if (inStep_ || !bodies_.empty() || !colliders_.empty() || !colliders2D_.empty() ||
      !pendingExits_.empty() || !pendingExits2D_.empty()) {
    return;
  }
  if (Engine* engine = Engine::Current()) engine->FreePhysics();
}

// ---------------------------------------------------------------- bodies

b2Body* PhysicsWorld::FindBody(const Rigidbody& body) const { return body.body_; }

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
  bodyListDirty_ = true;
  bodyIndex_[&rigidbody] = sequence;
  rigidbody.body_ = record.body;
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
  fixedPairsDirty_ = true;
  UpdateMass(body, rigidbody);
  body->SetAwake(true);
}

void PhysicsWorld::Teleport(Rigidbody& rigidbody) {
  auto it = bodyIndex_.find(&rigidbody);
  if (it == bodyIndex_.end()) return;
  BodyRecord& record = bodies_.at(it->second);
  const Transform& transform = rigidbody.transform();
  const float yaw = ground::YawOf(transform.rotation());
  record.lastPosition = PlanePositionOf(transform);
  record.lastAngle = ground::AngleFromYaw(yaw);
  record.body->SetTransform(record.lastPosition, record.lastAngle);
  record.body->SetAwake(true);
  record.pose.Store(transform, Vec3(0, 0, 0));
  record.poseYaw = yaw;
  fixedPairsDirty_ = true;
}

void PhysicsWorld::ForgetRigidbody(Rigidbody& rigidbody) {
  auto it = bodyIndex_.find(&rigidbody);
  if (it == bodyIndex_.end()) {
    // OnDestroying already let its body go, but could not free the world from there.
    FreeWhenEmpty();
    return;
  }
  BodyRecord record = bodies_.at(it->second);
  bodies_.erase(it->second);
  bodyListDirty_ = true;
  bodyIndex_.erase(it);
  rigidbody.body_ = nullptr;
  for (auto& [sequence, collider] : colliders_) {
    if (collider.body == record.body) {
      collider.body = nullptr;  // DestroyBody takes the fixtures with it
      collider.fixture = nullptr;
      collider.rigidbody = nullptr;
      attachPending_ = true;
    }
  }
  world_.DestroyBody(record.body);
  fixedPairsDirty_ = true;
  FreeWhenEmpty();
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
  attachPending_ = true;
  colliderIndex_[&collider] = collider.sequence_;
}

void PhysicsWorld::AttachPendingFixtures() {
  if (!attachPending_) return;
  attachPending_ = false;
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
  // Trigger fixtures are sensors: Box2D finds their candidate pairs, FindTriggerOverlaps
  // decides.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
  record.fixture = record.body->CreateFixture(&def);
  fixedPairsDirty_ = true;
  staticListDirty_ = true;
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
  fixedPairsDirty_ = true;
  staticListDirty_ = true;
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
      DeliverTriggers<Collider>(exits);
    } else {
      pendingExits_.insert(pendingExits_.end(), exits.begin(), exits.end());
    }
  }
  FreeWhenEmpty();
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
  bodyListDirty_ = true;
  bodyIndex_.erase(it);
  rigidbody->body_ = nullptr;
  for (auto& [sequence, record] : colliders_) {
    if (record.rigidbody == rigidbody) {
      record.body = nullptr;
      record.fixture = nullptr;
      record.rigidbody = nullptr;
      attachPending_ = true;
    }
  }
  fixedPairsDirty_ = true;
  for (Collider* collider : survivors) AddCollider(*collider);
}

// ---------------------------------------------------------------- step

// Transforms that code left alone since the last sync are skipped on a cached pose; the
// others are compared with a small tolerance, as always.
const std::vector<PhysicsWorld::BodyRecord*>& PhysicsWorld::BodyList() {
  if (bodyListDirty_) {
    bodyList_.clear();
    for (auto& [sequence, record] : bodies_) bodyList_.push_back(&record);
    bodyListDirty_ = false;
  }
  return bodyList_;
}

void PhysicsWorld::SyncFromTransforms() {
  const Vec3 noCenter(0, 0, 0);
  for (BodyRecord* entry : BodyList()) {
    BodyRecord& record = *entry;
    // Box2D moves a kinematic body with a velocity; ours never get one, but stay safe.
    if (record.body->GetType() == b2_kinematicBody &&
        (record.body->GetLinearVelocity() != b2Vec2_zero || record.body->GetAngularVelocity() != 0)) {
      fixedPairsDirty_ = true;
    }
    const Transform& transform = record.rigidbody->transform();
    if (record.pose.Matches(transform, noCenter)) continue;
    const b2Vec2 position = PlanePositionOf(transform);
    const float yaw = ground::YawOf(transform);
    const float angle = ground::AngleFromYaw(yaw);
    if (Moved(position, record.lastPosition, angle, record.lastAngle)) {
      record.body->SetTransform(position, angle);
      record.body->SetAwake(true);
      record.lastPosition = position;
      record.lastAngle = angle;
      fixedPairsDirty_ = true;
    }
    record.pose.Store(transform, noCenter);
    record.poseYaw = yaw;
  }
  if (staticListDirty_) {
    staticColliders_.clear();
    for (auto& [sequence, record] : colliders_) {
      if (record.ownsBody && record.body) staticColliders_.push_back(&record);
    }
    staticListDirty_ = false;
  }
  for (ColliderRecord* entry : staticColliders_) {
    ColliderRecord& record = *entry;
    const Transform& transform = record.collider->transform();
    if (record.pose.Matches(transform, record.collider->center)) continue;
    const b2Vec2 position = ground::ToPlane(record.collider->worldCenter());
    const float angle = ground::AngleFromYaw(ground::YawOf(transform));
    if (Moved(position, record.lastPosition, angle, record.lastAngle)) {
      record.body->SetTransform(position, angle);
      record.lastPosition = position;
      record.lastAngle = angle;
      fixedPairsDirty_ = true;
    }
    record.pose.Store(transform, record.collider->center);
  }
}

void PhysicsWorld::SyncToTransforms() {
  for (BodyRecord* entry : BodyList()) {
    BodyRecord& record = *entry;
    b2Body* body = record.body;
    if (!body->IsAwake()) continue;
    const b2Vec2 position = body->GetPosition();
    const float angle = body->GetAngle();
    if (!Moved(position, record.lastPosition, angle, record.lastAngle)) continue;
    Transform& transform = record.rigidbody->transform();
    const Quat rotation = transform.rotation();
    // The heading read last time still holds while nothing else touched the transform.
    const bool untouched = record.pose.Matches(transform, Vec3(0, 0, 0));
    const float turn = ground::YawFromAngle(angle) - (untouched ? record.poseYaw : ground::YawOf(transform));
    transform.SetPositionAndRotation(ground::FromPlane(position, transform.position().y),
                                     math::YawRotation(turn) * rotation);
    // Kept on the transform: the car's driver reads the same heading on the next step.
    const float yaw = ground::YawOf(transform);
    record.lastPosition = position;
    record.lastAngle = ground::AngleFromYaw(yaw);
    record.pose.Store(transform, Vec3(0, 0, 0));
    record.poseYaw = yaw;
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
  // Swapped into step-owned lists: callbacks may disable colliders, which queues exits for
  // the next step in pendingExits_.
  deliveringContacts_.swap(contacts_);
  contacts_.clear();
  stepChanges_.swap(pendingExits_);
  pendingExits_.clear();
  FindTriggerOverlaps(stepChanges_);
  stepChanges2D_.swap(pendingExits2D_);
  pendingExits2D_.clear();
  FindOverlaps2D(stepChanges2D_);
  DeliverCollisions(deliveringContacts_);
  DeliverTriggers<Collider>(stepChanges_);
  DeliverTriggers<Collider2D>(stepChanges2D_);
  deliveringContacts_.clear();
  stepChanges_.clear();
  stepChanges2D_.clear();
  inStep_ = false;
  stepped_ = true;
}

void PhysicsWorld::EndOfFrame() {
  const bool stepped = std::exchange(stepped_, false);
  if (stepped || (colliders2D_.empty() && pendingExits2D_.empty())) return;
  inStep_ = true;  // callbacks must not release the world while it is being walked
  stepChanges2D_.swap(pendingExits2D_);
  pendingExits2D_.clear();
  FindOverlaps2D(stepChanges2D_);
  DeliverTriggers<Collider2D>(stepChanges2D_);
  stepChanges2D_.clear();
  inStep_ = false;
}

void PhysicsWorld::UpdateHeight(ColliderRecord& record) {
  if (record.heightPass == overlapPass_) return;
  record.heightPass = overlapPass_;
  const Collider& collider = *record.collider;
  if (!record.heightPose.Matches(collider.transform(), collider.center)) {
    record.centerY = collider.worldCenter().y;
    record.heightPose.Store(collider.transform(), collider.center);
  }
  record.halfHeight = record.collider->HalfExtents().y;
}

// Candidate pairs come from two places. Box2D keeps a contact for every pair of fixtures whose
// broadphase boxes overlap when at least one body is dynamic, trigger fixtures included, so
// those are read off its contact list and tested on the poses after the step. The pairs it
// never pairs (no dynamic body: a held car in a static trigger, a kinematic character in one)
// come from our own broadphase queries; those bodies only move when we move them, so the
// queries run again only after that (see fixedPairsDirty_). Pairs are reported in (trigger,
// other) creation order.
void PhysicsWorld::FindTriggerOverlaps(std::vector<TriggerChange>& changes) {
  if (fixedPairsDirty_) FindFixedPairs();
  std::vector<Candidate>& candidates = scratchCandidates_;
  candidates.assign(fixedPairs_.begin(), fixedPairs_.end());
  for (b2Contact* contact = world_.GetContactList(); contact; contact = contact->GetNext()) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->GetBody()->GetType() != b2_dynamicBody && b->GetBody()->GetType() != b2_dynamicBody) continue;
    AddCandidate(RecordOf(a), RecordOf(b), candidates);
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.key < b.key;
  });
  // Transforms do not change during the pass: each collider's height is read once.
  ++overlapPass_;
  triggers_.BeginStep();
  const size_t stepStart = changes.size();
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0 && candidates[i].key == candidates[i - 1].key) continue;
    const Candidate& candidate = candidates[i];
    if (!candidate.planeOverlap && !PlaneOverlap(*candidate.trigger, *candidate.other)) continue;
    if (!HeightOverlap(*candidate.trigger, *candidate.other)) continue;
    triggers_.Seen(candidate.key, Pair3D{candidate.trigger->handle, candidate.other->handle}, changes);
  }
  triggers_.EndStep(changes, stepStart);
}

// Pairs of a static or kinematic trigger with a static or kinematic collider whose shapes
// overlap on the ground plane.
void PhysicsWorld::FindFixedPairs() {
  struct Collect final : b2QueryCallback {
    std::vector<b2Fixture*>* found = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
      if (fixture->GetBody()->GetType() != b2_dynamicBody) found->push_back(fixture);
      return true;
    }
  };
  fixedPairsDirty_ = false;
  fixedPairs_.clear();
  std::vector<b2Fixture*>& found = scratchFound_;
  Collect collect;
  collect.found = &found;
  for (auto& [sequence, trigger] : colliders_) {
    if (!trigger.collider->isTrigger || !trigger.fixture) continue;
    if (trigger.body->GetType() == b2_dynamicBody) continue;
    b2AABB box;
    trigger.fixture->GetShape()->ComputeAABB(&box, trigger.body->GetTransform(), 0);
    found.clear();
    world_.QueryAABB(&collect, box);
    for (b2Fixture* fixture : found) AddCandidate(&trigger, RecordOf(fixture), fixedPairs_);
  }
  std::erase_if(fixedPairs_, [](const Candidate& pair) { return !PlaneOverlap(*pair.trigger, *pair.other); });
  for (Candidate& pair : fixedPairs_) pair.planeOverlap = true;
}

bool PhysicsWorld::PlaneOverlap(const ColliderRecord& a, const ColliderRecord& b) {
  // Box2D keeps each fixture's box around its current pose: a cheap first test.
  if (!b2TestOverlap(a.fixture->GetAABB(0), b.fixture->GetAABB(0))) return false;
  const b2Shape& shapeA = *a.fixture->GetShape();
  const b2Shape& shapeB = *b.fixture->GetShape();
  const b2Transform& atA = a.body->GetTransform();
  const b2Transform& atB = b.body->GetTransform();
  // One shape's centre inside the other (a car parked in a zone) settles it without GJK.
  if (shape_overlap::ContainsPoint(shapeA, atA, shape_overlap::CentroidOf(shapeB, atB)) ||
      shape_overlap::ContainsPoint(shapeB, atB, shape_overlap::CentroidOf(shapeA, atA))) {
    return true;
  }
  if (const int verdict = shape_overlap::SeparatingAxisVerdict(shapeA, atA, shapeB, atB)) return verdict > 0;
  return b2TestOverlap(&shapeA, 0, &shapeB, 0, atA, atB);
}

bool PhysicsWorld::HeightOverlap(ColliderRecord& a, ColliderRecord& b) {
  UpdateHeight(a);
  UpdateHeight(b);
  return std::abs(b.centerY - a.centerY) <= a.halfHeight + b.halfHeight;
}

PhysicsWorld::ColliderRecord* PhysicsWorld::RecordOf(b2Fixture* fixture) {
  return reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

// Orders a pair as (trigger, other) and keeps it when it can report: a trigger on at least
// one side, a rigid body on at least one side, two different bodies. A pair of triggers is
// reported once, from the older one.
void PhysicsWorld::AddCandidate(ColliderRecord* a, ColliderRecord* b, std::vector<Candidate>& out) {
  if (!a || !b || a == b || a->body == b->body) return;
  const bool aTrigger = a->collider->isTrigger;
  const bool bTrigger = b->collider->isTrigger;
  if (!aTrigger && !bTrigger) return;
  if (!a->rigidbody && !b->rigidbody) return;
  const bool aFirst = aTrigger && (!bTrigger || a->collider->sequence_ < b->collider->sequence_);
  ColliderRecord* trigger = aFirst ? a : b;
  ColliderRecord* other = aFirst ? b : a;
  out.push_back({{trigger->collider->sequence_, other->collider->sequence_}, trigger, other, false});
}

void PhysicsWorld::DeliverCollisions(const std::vector<PendingContact>& contacts) {
  for (const PendingContact& contact : contacts) {
    if (!Runtime::Get().AnyBehaviourHas(kHookCollisionEnter)) return;  // a handler may add one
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

// Both sides hear of each change, the trigger first; the other side only while the trigger's
// own handler has left both alive.
template <class C>
void PhysicsWorld::DeliverTriggers(const std::vector<TriggerChange>& changes) {
  for (const TriggerChange& change : changes) {
    C* trigger = ResolveAs<C>(change.payload.trigger);
    C* other = ResolveAs<C>(change.payload.other);
    if (!trigger || !other) continue;
    NotifyTrigger(change.phase, *trigger, *other);
    if (detail::Resolve(change.payload.trigger) && detail::Resolve(change.payload.other)) {
      NotifyTrigger(change.phase, *other, *trigger);
    }
  }
}

template void PhysicsWorld::DeliverTriggers<Collider>(const std::vector<TriggerChange>&);
template void PhysicsWorld::DeliverTriggers<Collider2D>(const std::vector<TriggerChange>&);

}  // namespace engine
