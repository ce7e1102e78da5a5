#pragma once
// Draws a SceneDrawList with OpenGL 3.3: a sun with a shadow map by day, point and spot lights
// by night, emissive surfaces, sky colour and distance fog.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/desktop/gl_headers.h"
#include "engine/render/draw_order.h"
#include "engine/render/scene_draw_list.h"

namespace engine::desktop {

class TextureCache;

class GlRenderer {
 public:
  explicit GlRenderer(TextureCache& textures);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False (and a log line) when the shaders do not build.
  bool Init();
  void Draw(const SceneDrawList& scene, int width, int height);

  // The sky colour a scene clears to, for tests and the UI.
  static Color SkyColor(bool night);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
  };
  // Uniform locations, looked up once when the shaders are built.
  struct SceneUniforms {
    GLint viewProjection, sunViewProjection, sunDirection, sunColor, skyAmbient, groundAmbient, cameraPosition,
        fogColor, fogDistance, shadows, texture, shadowMap, model, normalMatrix, color, emissive, roughness,
        textured, lightCount, lightPosition, lightColor, lightDirection;
  };
  struct ShadowUniforms {
    GLint sunViewProjection, model;
  };
  struct SceneProgram {
    GLuint id = 0;
    SceneUniforms u{};
  };

  const GpuMesh& MeshFor(const MeshDraw& draw, bool& placeholder);
  void ShadowPass(const SceneDrawList& scene, const glm::mat4& sunViewProjection);
  void CheckError(const char* pass, const MeshDraw& draw);

  TextureCache& textures_;
  SceneProgram day_;    // sun and its shadow
  SceneProgram night_;  // lamps and headlamps
  GLuint shadow_ = 0;
  ShadowUniforms shadowUniforms_{};
  DrawOrder order_;
  std::unordered_map<std::string, GpuMesh> meshes_;
  std::set<std::string> reportedMeshes_;
  bool errorReported_ = false;
  GLuint shadowFbo_ = 0;
  GLuint shadowMap_ = 0;
  int shadowSize_ = 1024;
};

}  // namespace engine::desktop
