#pragma once
// The unit primitives that mesh renderers name, as triangle lists with normals and texture
// coordinates. Sizes and placement are those documented in platform/rendering.h.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // counter-clockwise triangles seen from outside
};

// False for a name that is no primitive; `out` is then left empty.
bool BuildPrimitiveMesh(std::string_view name, MeshData& out);

}  // namespace engine
