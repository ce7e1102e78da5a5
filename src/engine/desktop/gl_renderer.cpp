/*
 * Draws a scene list with OpenGL in two stages: a depth-only pass from the sun, then the lit pass
 * from the camera, which has the shadow map bound. Init must succeed before Draw, and a GL context
 * must be current for both and for the destructor. Meshes are uploaded on first use and kept by
 * name until the renderer is destroyed. Draw sets the GL state it needs at the start of a frame
 * and puts back most of it at the end.
 */
#include "engine/desktop/gl_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/fmt/fmt.h>

#include "engine/core/scene_io.h"
#include "engine/desktop/gl_shaders.h"
#include "engine/desktop/texture_cache.h"
#include "engine/render/primitive_meshes.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {

// Stands in for mesh names that BuildPrimitiveMesh does not know; the magenta makes such objects
// easy to spot.
constexpr const char* kPlaceholderMesh = "box";
constexpr Color kPlaceholderColor{1, 0, 1, 1};

// Returns 0 on failure, with the driver's message in `error` and the shader object already
// deleted.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* name) {
  std::string error;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  // The fragment shader is not compiled after a vertex failure, so `error` still holds the first
  // message.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      error = log;
      glDeleteProgram(program);
      program = 0;
    }
  }
  // The shader objects are no longer needed once the program is linked. GL puts off the deletion
  // of a shader for as long as it is attached to a program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program) log::Error(fmt::format("OpenGL: the {} shaders do not build: {}", name, error));
  return program;
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The lighting of one time of day. sunDirection points from the ground toward the sun, as the
// placing of the sun's view in Draw shows.
struct Look {
  Color sky;
  Vec3 sunDirection;
  Vec3 sunColor;
  Vec3 skyAmbient;
  Vec3 groundAmbient;
  bool shadows;
};

// Night swaps the sun for a faint bluish light from another side and turns shadows off, which also
// saves the shadow pass.
Look LookFor(bool night) {
  if (night) {
    return {GlRenderer::SkyColor(true), glm::normalize(Vec3{-0.3f, 0.8f, 0.4f}), {0.06f, 0.07f, 0.11f},
            {0.05f, 0.06f, 0.1f}, {0.02f, 0.02f, 0.03f}, false};
  }
  return {GlRenderer::SkyColor(false), glm::normalize(Vec3{0.45f, 0.8f, -0.35f}), {0.95f, 0.9f, 0.8f},
          {0.42f, 0.48f, 0.58f}, {0.25f, 0.23f, 0.2f}, true};
}

}  // namespace

// Asks the driver for a location once per name and keeps the answer, including -1 for a uniform
// the program does not use; GL ignores uploads to -1.
GLint GlRenderer::Program::At(const char* name) {
  auto it = uniforms.find(name);
  if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
  return it->second;
}

Color GlRenderer::SkyColor(bool night) {
  return night ? Color{0.02f, 0.03f, 0.07f, 1} : Color{0.53f, 0.74f, 0.93f, 1};
}

GlRenderer::GlRenderer(TextureCache& textures) : textures_(textures) {}

GlRenderer::~GlRenderer() {
  for (auto& [name, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
  }
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (scene_.id) glDeleteProgram(scene_.id);
  if (shadow_.id) glDeleteProgram(shadow_.id);
}

// Returns false only when a shader program fails to build. A shadow framebuffer that is not
// complete is logged, and Init still succeeds.
bool GlRenderer::Init() {
  scene_.id = Link(kSceneVertexShader, kSceneFragmentShader, "scene");
  shadow_.id = Link(kShadowVertexShader, kShadowFragmentShader, "shadow");
  if (!scene_.id || !shadow_.id) return false;
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of comparing a reference depth with the stored one, as a
  // shadow sampler expects. Together with linear filtering this usually softens shadow edges a
  // little.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer has a depth attachment and no colour, so both colour buffers are switched off.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) log::Warning("OpenGL: no shadow map framebuffer; the sun casts no shadows");
  return true;
}

// Returns the cached mesh, or builds and uploads it on first use. An unknown name sets
// `placeholder` and yields the box, which shares its cache entry with real "box" meshes.
const GlRenderer::GpuMesh& GlRenderer::MeshFor(const MeshDraw& draw, bool& placeholder) {
  placeholder = false;
  if (auto it = meshes_.find(draw.mesh); it != meshes_.end()) return it->second;
  MeshData data;
  if (!BuildPrimitiveMesh(draw.mesh, data)) {
    placeholder = true;
    // insert reports whether the name is new, so each unknown mesh is logged once and not on every
    // frame.
    if (reportedMeshes_.insert(draw.mesh).second) {
      log::Warning(fmt::format("mesh \"{}\" of {} is no primitive; drawn as a placeholder", draw.mesh,
                               draw.object ? scene_io::PathOf(*draw.object) : std::string("an object")));
    }
    if (auto it = meshes_.find(kPlaceholderMesh); it != meshes_.end()) return it->second;
    BuildPrimitiveMesh(kPlaceholderMesh, data);
  }
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
  // The vertex array records the attribute layout and the index buffer binding made below, so
  // drawing later needs just the vertex array bound.
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Locations 0, 1 and 2 carry position, normal and texture coordinates; the vertex shaders have
  // to use the same numbers.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Unbound so that later buffer bindings cannot change this mesh's recorded state.
  glBindVertexArray(0);
  mesh.count = static_cast<GLsizei>(data.indices.size());
  // A placeholder is stored as "box", not under the unknown name; otherwise the next lookup would
  // find it and clear the placeholder flag.
  const std::string key = placeholder ? kPlaceholderMesh : draw.mesh;
  return meshes_.emplace(key, mesh).first->second;
}

// Logs the first GL error and stays silent from then on, so a fault repeated for each draw does
// not flood the log. GL holds an error until it is read, so the cause may lie in any call since
// the last check.
void GlRenderer::CheckError(const char* pass, const MeshDraw& draw) {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR || errorReported_) return;
  errorReported_ = true;
  log::Error(fmt::format("OpenGL error 0x{:x} in the {} pass, drawing mesh \"{}\" of {}", error, pass, draw.mesh,
                         draw.object ? scene_io::PathOf(*draw.object) : std::string("an object")));
}

// Renders depth from the sun into the shadow map. It changes the viewport and leaves the default
// framebuffer bound, so Draw has to set its own viewport afterwards.
void GlRenderer::ShadowPass(const SceneDrawList& scene, const glm::mat4& sunViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(shadow_.id);
  glUniformMatrix4fv(shadow_.At("uSunViewProjection"), 1, GL_FALSE, glm::value_ptr(sunViewProjection));
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the sun, so that lit surfaces do not shadow
  // themselves through rounding.
  glPolygonOffset(2.0f, 4.0f);
  for (const MeshDraw& draw : scene.meshes) {
    // A depth map cannot hold partial shade: materials with alpha below 0.5 cast no shadow, the
    // others a full one.
    if (draw.material.color.a < 0.5f) continue;
    bool placeholder = false;
    const GpuMesh& mesh = MeshFor(draw, placeholder);
    glUniformMatrix4fv(shadow_.At("uModel"), 1, GL_FALSE, glm::value_ptr(draw.world));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    CheckError("shadow", draw);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Draw(const SceneDrawList& scene, int width, int height) {
  const Look look = LookFor(scene.night);
  const ViewDraw& view = scene.view;
  const Vec3 forward = view.rotation * Vec3{0, 0, 1};
  const Vec3 up = view.rotation * Vec3{0, 1, 0};
  // Right-handed look-at toward +z forward: the world keeps +x on the right of a viewer facing +z.
  const glm::mat4 viewMatrix = glm::lookAtLH(view.position, view.position + forward, up);
  // A height of 0, as with a minimized window, is raised to 1 to avoid dividing by zero.
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, view.nearClip, view.farClip);
  const glm::mat4 viewProjection = projection * viewMatrix;

  // The sun's box follows the view, centred a little ahead of it.
  const Vec3 focus = view.position + glm::normalize(Vec3{forward.x, 0, forward.z} + Vec3{0, 1e-4f, 0}) * 15.0f;
  // The small upward term in `focus` keeps normalize from dividing by zero when the camera looks
  // straight down; dropping y here puts the point on the ground. A camera at the origin facing +z
  // gives about (0, 0, 15).
  const Vec3 focusGround{focus.x, 0, focus.z};
  const glm::mat4 sunView = glm::lookAtLH(focusGround + look.sunDirection * 60.0f, focusGround, Vec3{0, 1, 0});
  // Covers 70 by 70 units around the focus. The sun's eye stands 60 units away, so the focus lies
  // well inside the depth range of 1 to 140. Casters outside this box leave no shadow.
  const glm::mat4 sunViewProjection = glm::orthoLH_NO(-35.0f, 35.0f, -35.0f, 35.0f, 1.0f, 140.0f) * sunView;
  const bool shadows = look.shadows && shadowFbo_;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // a left-handed view turns the meshes' outward winding clockwise
  // Comes before the camera pass because the lit shader reads the finished depth map.
  if (shadows) ShadowPass(scene, sunViewProjection);

  glViewport(0, 0, width, height);
  glClearColor(look.sky.r, look.sky.g, look.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(scene_.id);
  glUniformMatrix4fv(scene_.At("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(scene_.At("uSunViewProjection"), 1, GL_FALSE, glm::value_ptr(sunViewProjection));
  glUniform3fv(scene_.At("uSunDirection"), 1, glm::value_ptr(look.sunDirection));
  glUniform3fv(scene_.At("uSunColor"), 1, glm::value_ptr(look.sunColor));
  glUniform3fv(scene_.At("uSkyAmbient"), 1, glm::value_ptr(look.skyAmbient));
  glUniform3fv(scene_.At("uGroundAmbient"), 1, glm::value_ptr(look.groundAmbient));
  glUniform3fv(scene_.At("uCameraPosition"), 1, glm::value_ptr(view.position));
  // Fog takes the sky's colour, so that distant meshes blend into the cleared background.
  const Vec3 fog = Rgb(look.sky);
  glUniform3fv(scene_.At("uFogColor"), 1, glm::value_ptr(fog));
  glUniform1f(scene_.At("uFogDistance"), std::max(scene.fogDistance, 1.0f));
  glUniform1i(scene_.At("uShadows"), shadows ? 1 : 0);
  // Sampler uniforms take texture unit numbers: 0 for the material's texture, 1 for the shadow
  // map.
  glUniform1i(scene_.At("uTexture"), 0);
  glUniform1i(scene_.At("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // Unit 0 is made active again because the draw loop binds material textures to the active unit;
  // otherwise it would replace the shadow map.
  glActiveTexture(GL_TEXTURE0);

  // Lamps light up at night only. Each draw gets the lights that can reach it, nearest
  // first and at most kMaxLights: a city holds more lamps than one pass can light, and a
  // fragment pays for every light it loops over.
  std::vector<const LightDraw*> lights;
  if (scene.night) {
    for (const LightDraw& light : scene.lights) lights.push_back(&light);
  }
  std::vector<std::pair<float, const LightDraw*>> reach;
  // Scratch arrays are made once per frame and reused for each mesh; their size is the most lights
  // one draw may upload.
  std::vector<glm::vec4> positions(kMaxLights), colors(kMaxLights);
  std::vector<Vec3> directions(kMaxLights);
  auto lightsFor = [&](const MeshDraw& draw) {
    const Vec3 centre(draw.world[3]);
    // Estimates a bounding radius as half the diagonal of a unit box scaled by the matrix columns.
    // Scale (2, 2, 1) gives 0.5 * 3 = 1.5.
    const float radius = 0.5f * glm::length(Vec3(glm::length(Vec3(draw.world[0])), glm::length(Vec3(draw.world[1])),
                                                 glm::length(Vec3(draw.world[2]))));
    reach.clear();
    for (const LightDraw* light : lights) {
      // Distance from the light to the surface of that sphere, negative when the light is inside.
      // With centres 10 apart, radius 1.5 and range 9, the gap of 8.5 lets the light count.
      const float gap = glm::length(light->position - centre) - radius;
      if (gap < light->range) reach.emplace_back(gap, light);
    }
    const int count = std::min(static_cast<int>(reach.size()), kMaxLights);
    // Just the first `count` entries need sorting, as the rest are dropped.
    std::partial_sort(reach.begin(), reach.begin() + count, reach.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < count; ++i) {
      const LightDraw& light = *reach[static_cast<size_t>(i)].second;
      positions[i] = glm::vec4(light.position, std::max(light.range, 0.01f));
      // The w value is the cosine of half the cone angle: a 60 degree spot gives cos 30, about
      // 0.87. Other lights get -2, which lies below any cosine, so a cone test against it passes
      // in every direction.
      const float edge = light.type == LightType::Spot ? std::cos(glm::radians(light.spotAngle * 0.5f)) : -2.0f;
      colors[i] = glm::vec4(Rgb(light.color) * light.intensity, edge);
      // normalize would divide by zero on an empty direction, so +z is used instead.
      directions[i] = glm::length(light.direction) > 0 ? glm::normalize(light.direction) : Vec3{0, 0, 1};
    }
    // Uploaded even when it is 0, since the uniform would otherwise keep the count of the mesh
    // drawn before.
    glUniform1i(scene_.At("uLightCount"), count);
    if (count == 0) return;
    glUniform4fv(scene_.At("uLightPosition"), count, glm::value_ptr(positions[0]));
    glUniform4fv(scene_.At("uLightColor"), count, glm::value_ptr(colors[0]));
    glUniform3fv(scene_.At("uLightDirection"), count, glm::value_ptr(directions[0]));
  };

  // Opaque meshes come first and fill the depth buffer, so that translucent ones blend over them
  // and stay hidden behind nearer opaque surfaces.
  for (int translucent = 0; translucent < 2; ++translucent) {
    if (translucent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Translucent meshes still test depth but do not write it, so they do not cut each other
      // out. They are blended in list order, not sorted by distance.
      glDepthMask(GL_FALSE);
    }
    for (const MeshDraw& draw : scene.meshes) {
      // Keeps the meshes that belong to the current round: alpha 0.5 is skipped in round 0 and
      // drawn in round 1, alpha 1 the other way round.
      if ((draw.material.color.a < 0.999f) != (translucent == 1)) continue;
      bool placeholder = false;
      const GpuMesh& mesh = MeshFor(draw, placeholder);
      const Color color = placeholder ? kPlaceholderColor : draw.material.color;
      // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
      // where the model matrix itself would tilt them.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.world)));
      glUniformMatrix4fv(scene_.At("uModel"), 1, GL_FALSE, glm::value_ptr(draw.world));
      glUniformMatrix3fv(scene_.At("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4f(scene_.At("uColor"), color.r, color.g, color.b, color.a);
      const Vec3 emissive = placeholder ? Vec3{0.4f, 0, 0.4f} : Rgb(draw.material.emissive);
      glUniform3fv(scene_.At("uEmissive"), 1, glm::value_ptr(emissive));
      glUniform1f(scene_.At("uRoughness"), std::clamp(draw.material.roughness, 0.0f, 1.0f));
      lightsFor(draw);
      // Untextured materials get the white texture, so that the shader can sample in every case.
      glBindTexture(GL_TEXTURE_2D,
                    draw.material.texture.empty() ? textures_.white() : textures_.Get(draw.material.texture));
      glBindVertexArray(mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
      CheckError("scene", draw);
    }
  }
  // Has to be on again before the next frame, because glClear leaves the depth buffer untouched
  // while depth writes are masked.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  // Back to GL's default winding and no culling, so that drawing done after this does not inherit
  // the left-handed setup.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

}  // namespace engine::desktop
