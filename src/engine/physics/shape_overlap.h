#pragma once
// Quick overlap tests of two Box2D shapes on the ground plane, tried before Box2D's exact
// (GJK) test: a centre inside the other shape, and the separating axes of two boxes.
#include <box2d/box2d.h>

namespace engine::shape_overlap {

b2Vec2 CentroidOf(const b2Shape& shape, const b2Transform& at);

// A point strictly inside the core of a shape (its skin radius left out) means the shapes
// overlap, whatever the exact test would add at the edges.
bool ContainsPoint(const b2Shape& shape, const b2Transform& at, const b2Vec2& world);

// Settles clear cases of a box pair without GJK: 1 overlapping, -1 apart, 0 when only the
// exact test can tell.
int SeparatingAxisVerdict(const b2Shape& a, const b2Transform& atA, const b2Shape& b, const b2Transform& atB);

}  // namespace engine::shape_overlap
