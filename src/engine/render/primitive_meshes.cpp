/*
 * Builds unit-sized triangle meshes by name, appending vertices and indices to one MeshData. Flat
 * shapes are put together from quads and triangles with a normal per face; round ones turn a
 * profile of radius and height around the y axis and close open ends with discs. Each helper notes
 * the vertex count before it appends and offsets its indices by it, so helpers can be called one
 * after another on the same mesh. Corner order matters throughout: it sets the side a triangle
 * faces and, for flat faces, the normal.
 */
#include "engine/render/primitive_meshes.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// At 24 a full turn goes in steps of 15 degrees, and each half of a rounded column gets 12 steps
// of 7.5 degrees.
constexpr int kSegments = 24;
constexpr float kPi = std::numbers::pi_v<float>;

// A flat quad from four corners in counter-clockwise order seen from outside.
void AddQuad(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // For the box's +z face the edges are (1,0,0) and (1,1,0), whose cross product is (0,0,1),
  // pointing outward. Reversed corners would flip it, and collinear ones would leave a zero vector
  // to normalize.
  const Vec3 normal = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, normal, {0, 0}});
  mesh.vertices.push_back({b, normal, {1, 0}});
  mesh.vertices.push_back({c, normal, {1, 1}});
  mesh.vertices.push_back({d, normal, {0, 1}});
  // Both triangles share the diagonal a-c. Corners are not shared with other quads, which keeps
  // the edges between faces hard.
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTriangle(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 normal = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, normal, {0, 0}});
  mesh.vertices.push_back({b, normal, {1, 0}});
  mesh.vertices.push_back({c, normal, {0.5f, 1}});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

void Box(MeshData& m) {
  const float h = 0.5f;
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
}

// One quad facing +y; it has no underside.
void Plane(MeshData& m) { AddQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}); }

// Top slopes from full height at -z down to the bottom at +z.
void Wedge(MeshData& m) {
  const float h = 0.5f;
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // back wall
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h});    // slope
  // The two side walls, facing +x and then -x; their corners run in opposite senses for that
  // reason.
  AddTriangle(m, {h, -h, h}, {h, -h, -h}, {h, h, -h});
  AddTriangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, -h});
}

// Angle 0 lies on +z and grows towards +x, which is counter-clockwise seen from above; the index
// order in Lathe and Cap relies on this.
Vec3 Ring(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// A surface of revolution through the profile points (radius, height), bottom to top, with
// smooth normals around the axis.
void Lathe(MeshData& m, const std::vector<Vec2>& profile) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  const int rows = static_cast<int>(profile.size());
  for (int row = 0; row < rows; ++row) {
    const Vec2 p = profile[row];
    // The slope at a row comes from its two neighbours, clamped at the ends. The profile needs at
    // least two rows, and the two points used must differ, or the tangent has no length.
    const Vec2 prev = profile[std::max(row - 1, 0)];
    const Vec2 next = profile[std::min(row + 1, rows - 1)];
    const Vec2 tangent = glm::normalize(next - prev);
    // The last column repeats the first position with u = 1 instead of 0, so the texture does not
    // run backwards across the seam.
    for (int s = 0; s <= kSegments; ++s) {
      const float angle = 2 * kPi * static_cast<float>(s) / kSegments;
      // Turns the profile tangent a quarter turn outward: (0, 1) on a cylinder gives a level
      // normal, while the cone's (-0.45, 0.89) gives one tilted up by 0.45.
      const Vec3 normal = glm::normalize(Vec3{tangent.y * std::sin(angle), -tangent.x, tangent.y * std::cos(angle)});
      m.vertices.push_back({Ring(angle, p.x, p.y), normal,
                            {static_cast<float>(s) / kSegments, static_cast<float>(row) / (rows - 1)}});
    }
  }
  const uint32_t stride = kSegments + 1;
  for (int row = 0; row + 1 < rows; ++row) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      // `a` is on the lower row and `b` right above it. With a stride of 25, row 1 and s = 2 give
      // a = base + 27 and b = base + 52.
      const uint32_t a = base + row * stride + s;
      const uint32_t b = a + stride;
      m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
}

// The rim gets its own vertices because its normal differs from that of the side it meets.
void Cap(MeshData& m, float y, float radius, bool up) {
  const Vec3 normal{0, up ? 1.0f : -1.0f, 0};
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
  for (int s = 0; s <= kSegments; ++s) {
    const float angle = 2 * kPi * static_cast<float>(s) / kSegments;
    m.vertices.push_back({Ring(angle, radius, y), normal, {0.5f + 0.5f * std::sin(angle), 0.5f + 0.5f * std::cos(angle)}});
  }
  for (uint32_t s = 0; s < kSegments; ++s) {
    const uint32_t a = centre + 1 + s;
    // Rim points run counter-clockwise seen from above, so a disc facing down has to swap them.
    if (up) {
      m.indices.insert(m.indices.end(), {centre, a, a + 1});
    } else {
      m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
  }
}

void Cylinder(MeshData& m) {
  Lathe(m, {{0.5f, -0.5f}, {0.5f, 0.5f}});
  Cap(m, 0.5f, 0.5f, true);
  Cap(m, -0.5f, 0.5f, false);
}

void Cone(MeshData& m) {
  Lathe(m, {{0.5f, -0.5f}, {0.0f, 0.5f}});
  Cap(m, -0.5f, 0.5f, false);
}

// A sphere of diameter 1 cut at its equator, the halves moved apart by `stretch` and joined by
// a straight side; the whole is then squeezed to a height of 1.
void RoundedColumn(MeshData& m, float stretch) {
  std::vector<Vec2> profile;
  const int steps = kSegments / 2;
  // With a stretch of 1 the column is 2 high and is halved, which puts the ends of the straight
  // side at -0.25 and 0.25.
  const float squeeze = 1.0f / (1.0f + stretch);
  for (int i = 0; i <= steps; ++i) {
    const float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / steps;
    profile.push_back({0.5f * std::cos(a), (0.5f * std::sin(a) - stretch / 2) * squeeze});
  }
  // Without a stretch the upper half would start on the equator point already stored, adding a
  // band of triangles with no area.
  for (int i = stretch > 0 ? 0 : 1; i <= steps; ++i) {
    const float a = kPi / 2 * static_cast<float>(i) / steps;
    profile.push_back({0.5f * std::cos(a), (0.5f * std::sin(a) + stretch / 2) * squeeze});
  }
  // The cosine of a rounded quarter turn is not exactly 0, so the poles are set to close on the
  // axis.
  profile.front().x = 0;
  profile.back().x = 0;
  Lathe(m, profile);
}

}  // namespace

bool BuildPrimitiveMesh(std::string_view name, MeshData& out) {
  // The helpers only append, so whatever the caller's mesh held has to go first.
  out = {};
  if (name == "box") {
    Box(out);
  } else if (name == "plane") {
    Plane(out);
  } else if (name == "wedge") {
    Wedge(out);
  } else if (name == "cylinder") {
    Cylinder(out);
  } else if (name == "cone") {
    Cone(out);
  } else if (name == "sphere") {
    RoundedColumn(out, 0);
  } else if (name == "capsule") {
    RoundedColumn(out, 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
