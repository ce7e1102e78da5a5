// Screen-space 2D triggers: plain shape overlap tests, no simulation.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/physics_world.h"
#include "platform/transform.h"

namespace engine {

namespace {
// One collider as Box2D sees it for a single pass. Scale is baked into the parts because a
// b2Transform holds only position and rotation.
struct Shapes2D {
  long sequence = 0;
  bool isTrigger = false;
  b2Transform transform;
  std::vector<std::unique_ptr<b2Shape>> parts;
};

// The angle comes from where the rotated right axis points in x/y: right at (0, 1) gives a quarter
// turn.
b2Transform TransformOf(const Transform& transform) {
  const Vec3 position = transform.position();
  const Vec3 right = transform.rotation() * math::kRight;
  b2Transform out;
  out.Set(b2Vec2(position.x, position.y), std::atan2(right.y, right.x));
  return out;
}

// A collider that is neither box nor edge gets no parts, and so overlaps nothing.
void BuildShapes(const Collider2D& collider, Shapes2D& out) {
  const Vec3 scale = collider.transform().lossyScale();
  const auto scaled = [&scale](Vec2 point) { return b2Vec2(point.x * scale.x, point.y * scale.y); };
  if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
    auto polygon = std::make_unique<b2PolygonShape>();
    // The absolute value lets mirrored scales work: size 2 at scale -3 gives half extent 3. The
    // floor keeps a zero size from making a degenerate polygon.
    const float hx = std::max(std::abs(box->size.x * scale.x) * 0.5f, 0.001f);
    const float hy = std::max(std::abs(box->size.y * scale.y) * 0.5f, 0.001f);
    polygon->SetAsBox(hx, hy, scaled(box->offset), 0);
    out.parts.push_back(std::move(polygon));
  } else if (const auto* edge = dynamic_cast<const EdgeCollider2D*>(&collider)) {
    // Starting at 1 makes n points give at most n - 1 segments, and none for an empty list or a
    // single point.
    for (size_t i = 1; i < edge->points.size(); ++i) {
      const b2Vec2 a = scaled(edge->points[i - 1] + edge->offset);
      const b2Vec2 b = scaled(edge->points[i] + edge->offset);
      if ((a - b).LengthSquared() < 1e-12f) continue;  // Box2D rejects empty segments
      auto segment = std::make_unique<b2EdgeShape>();
      segment->SetTwoSided(a, b);
      out.parts.push_back(std::move(segment));
    }
  }
}

bool Overlap(const Shapes2D& a, const Shapes2D& b) {
  for (const auto& partA : a.parts) {
    for (const auto& partB : b.parts) {
      // Box2D counts the shapes' small skin radius here, so shapes a hair apart already overlap.
      if (b2TestOverlap(partA.get(), 0, partB.get(), 0, a.transform, b.transform)) return true;
    }
  }
  return false;
}
}  // namespace

void PhysicsWorld::AddCollider2D(Collider2D& collider) {
  if (collider2DIndex_.count(&collider)) return;
  // A collider that is removed and added again keeps its first sequence, and with it its place in
  // pair keys.
  if (collider.sequence_ == 0) collider.sequence_ = ++nextSequence_;
  colliders2D_[collider.sequence_] = Record2D{&collider, collider.GetHandle()};
  collider2DIndex_[&collider] = collider.sequence_;
}

void PhysicsWorld::RemoveCollider2D(Collider2D& collider, bool silent) {
  auto it = collider2DIndex_.find(&collider);
  if (it == collider2DIndex_.end()) return;
  // Copied out because erasing the index entry invalidates `it`, and the tracker still needs the
  // number.
  const long sequence = it->second;
  colliders2D_.erase(sequence);
  collider2DIndex_.erase(it);
  if (silent) {
    triggers2D_.Drop(sequence, nullptr);
    const Handle handle = collider.GetHandle();
    std::erase_if(pendingExits2D_, [handle](const Change2D& change) {
      return change.payload.trigger == handle || change.payload.other == handle;
    });
  } else {
    std::vector<Change2D> exits;
    triggers2D_.Drop(sequence, &exits);
    // Delivery skips handles that no longer resolve, so a queued exit could be lost once the
    // object is gone.
    if (collider.IsPendingDestroy() || collider.gameObject().IsPendingDestroy()) {
      DeliverTriggers<Collider2D>(exits);
    } else {
      pendingExits2D_.insert(pendingExits2D_.end(), exits.begin(), exits.end());
    }
  }
  // Must stay last: this can free the world, and `this` with it.
  FreeWhenEmpty();
}

// Shapes are rebuilt on each call, so moved or resized colliders need no dirty flag.
void PhysicsWorld::FindOverlaps2D(std::vector<Change2D>& changes) {
  if (colliders2D_.empty()) return;
  std::vector<Shapes2D> shapes;
  std::vector<Handle> handles;
  shapes.reserve(colliders2D_.size());
  for (const auto& [sequence, record] : colliders2D_) {
    Shapes2D entry;
    entry.sequence = sequence;
    entry.isTrigger = record.collider->isTrigger;
    entry.transform = TransformOf(record.collider->transform());
    BuildShapes(*record.collider, entry);
    shapes.push_back(std::move(entry));
    handles.push_back(record.handle);
  }
  triggers2D_.BeginStep();
  // Exits queued earlier are already in `changes`. With two of them, this step's exits go in at
  // index 2, ahead of its enters.
  const size_t stepStart = changes.size();
  for (size_t t = 0; t < shapes.size(); ++t) {
    if (!shapes[t].isTrigger) continue;
    for (size_t o = 0; o < shapes.size(); ++o) {
      // Two triggers are paired once, from the earlier: with triggers at 0 and 2 and a plain
      // collider at 1, the pairs are 0-1, 0-2 and 2-1.
      if (o == t || (shapes[o].isTrigger && o < t)) continue;
      if (!Overlap(shapes[t], shapes[o])) continue;
      triggers2D_.Seen({shapes[t].sequence, shapes[o].sequence}, Pair3D{handles[t], handles[o]},
                       changes);
    }
  }
  triggers2D_.EndStep(changes, stepStart);
  // Only enters and exits exist in 2D.
  std::erase_if(changes, [](const Change2D& change) { return change.phase == ContactPhase::Stay; });
}

}  // namespace engine
