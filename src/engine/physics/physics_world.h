#pragma once
// The ground-plane simulation behind platform/physics.h: a Box2D world (x/z of the scene
// are Box2D x/y; a yaw of +a degrees is a Box2D angle of -a radians) plus our own trigger
// and 2D overlap tracking.
//
// Triggers do not use Box2D sensor events: those miss kinematic-versus-static pairs, end
// synchronously inside DestroyBody/SetEnabled/SetType, and have no "stay". Trigger fixtures are
// sensors only so that Box2D's broadphase finds their candidate pairs; after every step we
// test the shapes for overlap ourselves (see FindTriggerOverlaps) and track the pairs.
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/pair_tracker.h"
#include "engine/physics/pose_cache.h"
#include "platform/physics.h"
#include "platform/physics2d.h"

namespace engine {

class PhysicsWorld final : public FrameSystem, private b2ContactListener {
 public:
  // The world of the current engine, created and plugged in on first use.
  static PhysicsWorld& Get();
  // None when no physics component exists.
  static PhysicsWorld* Existing();

  void AddCollider(Collider& collider);
  // `silent` drops contacts without exit events (teardown).
  void RemoveCollider(Collider& collider, bool silent);
  void AddCollider2D(Collider2D& collider);
  void RemoveCollider2D(Collider2D& collider, bool silent);
  void ForgetRigidbody(Rigidbody& body);

  b2Body* BodyOf(Rigidbody& body);  // creates it when needed
  b2Body* FindBody(const Rigidbody& body) const;
  void SetKinematic(Rigidbody& body, bool kinematic);
  void Teleport(Rigidbody& body);  // after code moved its transform
  b2World& world() { return world_; }
  bool IsIgnoredByQueries(const b2Fixture* fixture, const GameObject* ignore) const;
  Collider* ColliderOf(const b2Fixture* fixture) const;

  void Step(float step) override;
  // 2D contacts serve screen-space UI, which must work while time stands still: a frame that
  // ran no physics step still tracks them once, at its end.
  void EndOfFrame() override;
  void OnDestroying(Object& object) override;

  PhysicsWorld();
  ~PhysicsWorld() override;

 private:
  struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    b2Body* body = nullptr;
    b2Vec2 lastPosition{0, 0};
    float lastAngle = 0;
    PoseCache pose;     // the transform as last synced with the body
    float poseYaw = 0;  // its heading in degrees, valid while `pose` matches
  };
  struct ColliderRecord {
    Collider* collider = nullptr;
    Handle handle;
    b2Body* body = nullptr;  // the rigid body's, or a static body of its own
    b2Fixture* fixture = nullptr;
    Rigidbody* rigidbody = nullptr;
    bool ownsBody = false;
    b2Vec2 lastPosition{0, 0};
    float lastAngle = 0;
    PoseCache pose;  // of a static collider's transform, as last synced
    // Trigger height test data, computed at most once per overlap pass; the centre's height
    // is kept while the transform and the centre stay as they were (zones, waiting cars).
    long heightPass = -1;
    float centerY = 0;
    float halfHeight = 0;
    PoseCache heightPose;
  };
  struct Pair3D {
    Handle trigger;
    Handle other;
  };
  struct Record2D {
    Collider2D* collider = nullptr;
    Handle handle;
  };
  struct PendingContact {
    Handle a;
    Handle b;
    Vec3 relativeVelocity;
    Vec3 point;
  };
  struct Candidate {
    PairTracker<Pair3D>::Key key;  // (trigger, other) creation sequences
    ColliderRecord* trigger;
    ColliderRecord* other;
    bool planeOverlap;  // already known to overlap on the ground plane
  };
  using TriggerChange = PairTracker<Pair3D>::Change;
  using Change2D = PairTracker<Pair3D>::Change;

  void BeginContact(b2Contact* contact) override;

  void AttachPendingFixtures();
  void AttachFixture(ColliderRecord& record);
  void DetachFixture(ColliderRecord& record);
  void UpdateMass(b2Body* body, const Rigidbody& rigidbody);
  void UpdateHeight(ColliderRecord& record);
  // The records in creation order, as a flat list: the syncs walk it twice every step.
  const std::vector<BodyRecord*>& BodyList();
  void SyncFromTransforms();
  void SyncToTransforms();
  void FindTriggerOverlaps(std::vector<TriggerChange>& changes);
  void FindFixedPairs();
  static bool PlaneOverlap(const ColliderRecord& a, const ColliderRecord& b);
  bool HeightOverlap(ColliderRecord& a, ColliderRecord& b);
  static ColliderRecord* RecordOf(b2Fixture* fixture);
  static void AddCandidate(ColliderRecord* a, ColliderRecord* b, std::vector<Candidate>& out);
  void FindOverlaps2D(std::vector<Change2D>& changes);
  void DeliverCollisions(const std::vector<PendingContact>& contacts);
  // Trigger enters, stays and exits, 3D (Collider) or 2D (Collider2D).
  template <class C>
  void DeliverTriggers(const std::vector<TriggerChange>& changes);
  void FreeWhenEmpty();

  b2World world_;
  std::map<long, BodyRecord> bodies_;                     // by creation order
  std::unordered_map<const Rigidbody*, long> bodyIndex_;
  std::map<long, ColliderRecord> colliders_;              // by creation order
  std::unordered_map<const Collider*, long> colliderIndex_;
  std::map<long, Record2D> colliders2D_;
  std::unordered_map<const Collider2D*, long> collider2DIndex_;
  PairTracker<Pair3D> triggers_;
  PairTracker<Pair3D> triggers2D_;
  std::vector<PendingContact> contacts_;       // filled inside the Box2D step only
  std::vector<TriggerChange> pendingExits_;    // colliders disabled between steps
  std::vector<Change2D> pendingExits2D_;
  // Reused every step so that a step allocates nothing once the scene has settled.
  std::vector<PendingContact> deliveringContacts_;
  std::vector<TriggerChange> stepChanges_;
  std::vector<Change2D> stepChanges2D_;
  std::vector<b2Fixture*> scratchFound_;
  std::vector<Candidate> scratchCandidates_;
  std::vector<Candidate> fixedPairs_;
  // Set by anything that moves, adds, removes or retypes a body or fixture between steps.
  bool fixedPairsDirty_ = true;
  bool attachPending_ = false;
  std::vector<BodyRecord*> bodyList_;
  bool bodyListDirty_ = true;
  std::vector<ColliderRecord*> staticColliders_;  // the records that own a static body
  bool staticListDirty_ = true;
  long overlapPass_ = 0;
  long nextSequence_ = 0;
  bool inStep_ = false;
  bool stepped_ = false;  // a step ran since the last end of frame
};

}  // namespace engine
