#include "engine/physics/shape_overlap.h"

namespace engine::shape_overlap {

namespace {
// How far `b` lies outside `a` along a's edge normals (negative: overlapping along all of them).
float Separation(const b2PolygonShape& a, const b2Transform& atA, const b2PolygonShape& b,
                 const b2Transform& atB) {
  const b2Transform bInA = b2MulT(atA, atB);
  b2Vec2 vertices[b2_maxPolygonVertices];
  for (int j = 0; j < b.m_count; ++j) vertices[j] = b2Mul(bInA, b.m_vertices[j]);
  float most = -b2_maxFloat;
  for (int i = 0; i < a.m_count; ++i) {
    float least = b2_maxFloat;
    for (int j = 0; j < b.m_count; ++j) least = b2Min(least, b2Dot(a.m_normals[i], vertices[j] - a.m_vertices[i]));
    most = b2Max(most, least);
  }
  return most;
}
}  // namespace

b2Vec2 CentroidOf(const b2Shape& shape, const b2Transform& at) {
  if (shape.GetType() == b2Shape::e_circle) return b2Mul(at, static_cast<const b2CircleShape&>(shape).m_p);
  return b2Mul(at, static_cast<const b2PolygonShape&>(shape).m_centroid);
}

// A point strictly inside the core of a shape (its skin radius left out) means the shapes
// overlap, whatever the exact test would add at the edges.
bool ContainsPoint(const b2Shape& shape, const b2Transform& at, const b2Vec2& world) {
  const b2Vec2 local = b2MulT(at, world);
  if (shape.GetType() == b2Shape::e_circle) {
    const auto& circle = static_cast<const b2CircleShape&>(shape);
    return b2DistanceSquared(local, circle.m_p) < circle.m_radius * circle.m_radius;
  }
  if (shape.GetType() != b2Shape::e_polygon) return false;
  const auto& polygon = static_cast<const b2PolygonShape&>(shape);
  for (int i = 0; i < polygon.m_count; ++i) {
    if (b2Dot(polygon.m_normals[i], local - polygon.m_vertices[i]) >= 0) return false;
  }
  return true;
}

// Settles clear cases of a box pair without GJK; 0 when only the exact test can tell. The
// margin keeps float error on the safe side: inside it, Box2D decides.
int SeparatingAxisVerdict(const b2Shape& a, const b2Transform& atA, const b2Shape& b, const b2Transform& atB) {
  constexpr float kMargin = 1e-3f;
  if (a.GetType() != b2Shape::e_polygon || b.GetType() != b2Shape::e_polygon) return 0;
  const auto& polygonA = static_cast<const b2PolygonShape&>(a);
  const auto& polygonB = static_cast<const b2PolygonShape&>(b);
  const float skins = polygonA.m_radius + polygonB.m_radius;
  const float separation = b2Max(Separation(polygonA, atA, polygonB, atB), Separation(polygonB, atB, polygonA, atA));
  if (separation > skins + kMargin) return -1;
  if (separation < -kMargin) return 1;  // no separating axis: the cores intersect
  return 0;
}

}  // namespace engine::shape_overlap
