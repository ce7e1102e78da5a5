// Physics::RayArea: one broadphase search for a few rays over the same patch of ground.
//
// Box2D's ray cast walks the whole tree for every ray and tests each shape it reaches, then
// keeps the nearest hit the filter accepts. Here the tree is searched once for the patch (the
// filter applied there, once for all the rays), and each ray runs the same per-leaf box tests
// and the same shape tests over what was found. The nearest accepted hit does not depend on
// the order shapes are tested in, so the hit is Raycast's; only two shapes hit at exactly the
// same fraction could be told apart differently.
#include "engine/physics/ground_plane.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"

namespace engine::Physics {

namespace {
// Rounding moves a ray's ends by far less than this; a ray outside the padded patch is not
// one of the gathered ones and goes to Raycast.
constexpr float kPad = 0.1f;

struct Collect {
  const b2BroadPhase* broadPhase;
  const PhysicsWorld* world;
  const GameObject* ignore;
  std::vector<RayArea::Found>* found;
  bool QueryCallback(int32 proxyId) {
    const auto* shape = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    // What Raycast's filter would drop after the shape test, dropped once for all the rays.
    if (shape->fixture->IsSensor() || world->IsIgnoredByQueries(shape->fixture, ignore)) return true;
    const b2AABB& box = broadPhase->GetFatAABB(proxyId);
    found->push_back({shape, box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y});
    return true;
  }
};
}  // namespace

void RayArea::Gather(const Vec3* origins, int count, const Vec3& direction, float maxDistance,
                     const GameObject* ignore) {
  found_.clear();
  gathered_ = false;
  ignore_ = ignore;
  PhysicsWorld* world = PhysicsWorld::Existing();
  const b2Vec2 flat = ground::ToPlane(direction);
  if (!world || count <= 0 || flat.LengthSquared() < 1e-12f || maxDistance <= 0) return;
  b2Vec2 unit = flat;
  unit.Normalize();
  b2AABB box;
  box.lowerBound = box.upperBound = ground::ToPlane(origins[0]);
  for (int i = 0; i < count; ++i) {
    const b2Vec2 from = ground::ToPlane(origins[i]);
    const b2Vec2 to = from + maxDistance * unit;
    box.lowerBound = b2Min(box.lowerBound, b2Min(from, to));
    box.upperBound = b2Max(box.upperBound, b2Max(from, to));
  }
  box.lowerBound -= b2Vec2(kPad, kPad);
  box.upperBound += b2Vec2(kPad, kPad);
  minX_ = box.lowerBound.x;
  minZ_ = box.lowerBound.y;
  maxX_ = box.upperBound.x;
  maxZ_ = box.upperBound.y;
  const b2BroadPhase& broadPhase = world->world().GetContactManager().m_broadPhase;
  Collect collect{&broadPhase, world, ignore, &found_};
  broadPhase.Query(&collect, box);
  gathered_ = true;
}

bool RayArea::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
  PhysicsWorld* world = PhysicsWorld::Existing();
  const std::optional<ground::PlaneRay> ray = ground::RayOnPlane(origin, direction, maxDistance);
  if (!world || !ray) return false;
  const b2Vec2 from = ray->from, to = ray->to;
  const auto inside = [&](const b2Vec2& p) { return p.x >= minX_ && p.x <= maxX_ && p.y >= minZ_ && p.y <= maxZ_; };
  if (!gathered_ || !inside(from) || !inside(to)) return Physics::Raycast(origin, direction, maxDistance, hit, ignore_);

  b2RayCastInput input;
  input.p1 = from;
  input.p2 = to;
  input.maxFraction = 1.0f;
  // The tree's test of a leaf's box against the ray, as far as the nearest hit so far.
  b2Vec2 r = to - from;
  r.Normalize();
  const b2Vec2 v = b2Cross(1.0f, r);
  const b2Vec2 absV = b2Abs(v);
  b2AABB segment;
  segment.lowerBound = b2Min(from, to);
  segment.upperBound = b2Max(from, to);
  b2Fixture* nearest = nullptr;
  b2Vec2 point(0, 0);
  for (const Found& entry : found_) {
    if (entry.minX > segment.upperBound.x || entry.minZ > segment.upperBound.y || segment.lowerBound.x > entry.maxX ||
        segment.lowerBound.y > entry.maxZ) {
      continue;
    }
    const b2Vec2 c(0.5f * (entry.minX + entry.maxX), 0.5f * (entry.minZ + entry.maxZ));
    const b2Vec2 h(0.5f * (entry.maxX - entry.minX), 0.5f * (entry.maxZ - entry.minZ));
    if (b2Abs(b2Dot(v, from - c)) - b2Dot(absV, h) > 0.0f) continue;
    const auto* proxy = static_cast<const b2FixtureProxy*>(entry.shape);
    b2Fixture* fixture = proxy->fixture;
    b2RayCastOutput output;
    if (!fixture->RayCast(&output, input, proxy->childIndex)) continue;
    const float fraction = output.fraction;
    nearest = fixture;
    point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    input.maxFraction = fraction;
    if (fraction == 0.0f) break;  // Box2D stops there too
    const b2Vec2 t = from + fraction * (to - from);
    segment.lowerBound = b2Min(from, t);
    segment.upperBound = b2Max(from, t);
  }
  if (!nearest) return false;
  hit.collider = world->ColliderOf(nearest);
  hit.point = ground::FromPlane(point, origin.y);
  hit.distance = input.maxFraction * maxDistance;
  return hit.collider != nullptr;
}

}  // namespace engine::Physics
