/*
 * Turns a draw list into OpenGL calls, with one program for day, one for night and one for the
 * sun's depth map. Init has to succeed before the first Draw. Draw picks the look, fills the
 * shadow map when the look has shadows, then draws opaque meshes followed by translucent ones in
 * the order that order_ supplies. Meshes are built on first use and stay on the GPU until the
 * destructor, which like the rest needs the GL context to be current.
 */
#include "engine/desktop/gl_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/fmt/fmt.h>

#include <initializer_list>

#include "engine/core/scene_io.h"
#include "engine/desktop/gl_shaders.h"
#include "engine/desktop/texture_cache.h"
#include "engine/render/primitive_meshes.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {

// This name must be one that BuildPrimitiveMesh knows, because MeshFor does not check the result
// when it builds the placeholder.
constexpr const char* kPlaceholderMesh = "box";
constexpr Color kPlaceholderColor{1, 0, 1, 1};

// A shader from its source, given in parts that GL joins.
GLuint Compile(GLenum kind, std::initializer_list<const char*> parts, std::string& error) {
  GLuint shader = glCreateShader(kind);
  // Without a length array GL reads each part up to its terminating zero. The parts form one text,
  // so a #version line belongs in the first.
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.begin(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to fit, with its terminating zero kept.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Returns 0 after logging the cause. A failed vertex shader skips the fragment shader, so the
// message is about the stage that failed first.
GLuint Link(const char* vertex, std::initializer_list<const char*> fragment, const char* name) {
  std::string error;
  const GLuint vs = Compile(GL_VERTEX_SHADER, {vertex}, error);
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
  // A linked program keeps its attached shaders alive; deleting them here only gives up our names,
  // and they go when the program does.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program) log::Error(fmt::format("OpenGL: the {} shaders do not build: {}", name, error));
  return program;
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The lighting of one time of day. sunDirection points towards the sun and has to be of unit
// length, because the shader uses it directly in dot products.
struct Look {
  Color sky;
  Vec3 sunDirection;
  Vec3 sunColor;
  Vec3 skyAmbient;
  Vec3 groundAmbient;
  bool shadows;
};

Look LookFor(bool night) {
  // The night keeps a very faint sun colour and no shadow map; most of its light is left to the
  // lamps and emissive surfaces.
  if (night) {
    return {GlRenderer::SkyColor(true), glm::normalize(Vec3{-0.3f, 0.8f, 0.4f}), {0.06f, 0.07f, 0.11f},
            {0.05f, 0.06f, 0.1f}, {0.02f, 0.02f, 0.03f}, false};
  }
  return {GlRenderer::SkyColor(false), glm::normalize(Vec3{0.45f, 0.8f, -0.35f}), {0.95f, 0.9f, 0.8f},
          {0.42f, 0.48f, 0.58f}, {0.25f, 0.23f, 0.2f}, true};
}

}  // namespace

// Also used as the fog colour, so distant meshes fade into the background they stand against.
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
  // An id is 0 when its program did not build, so a renderer whose Init failed can be destroyed as
  // well.
  for (const SceneProgram* program : {&day_, &night_}) {
    if (program->id) glDeleteProgram(program->id);
  }
  if (shadow_) glDeleteProgram(shadow_);
}

// Needs a current GL context. It returns before creating the shadow map if a program fails, and
// programs that did build stay in their members for the destructor.
bool GlRenderer::Init() {
  day_.id = Link(kSceneVertexShader, {kSceneFragmentDay, kSceneFragmentShader}, "day scene");
  night_.id = Link(kSceneVertexShader, {kSceneFragmentNight, kSceneFragmentShader}, "night scene");
  shadow_ = Link(kShadowVertexShader, {kShadowFragmentShader}, "shadow");
  if (!day_.id || !night_.id || !shadow_) return false;
  auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
  for (SceneProgram* program : {&day_, &night_}) {
    const GLuint id = program->id;
    // Filled by position, so this order must match the fields of SceneUniforms exactly; a swap
    // would still compile. Names absent from a variant, such as uShadowMap at night, give -1,
    // which the glUniform calls ignore.
    program->u = {at(id, "uViewProjection"), at(id, "uSunViewProjection"), at(id, "uSunDirection"),
                  at(id, "uSunColor"),       at(id, "uSkyAmbient"),        at(id, "uGroundAmbient"),
                  at(id, "uCameraPosition"), at(id, "uFogColor"),          at(id, "uFogDistance"),
                  at(id, "uShadows"),        at(id, "uTexture"),           at(id, "uShadowMap"),
                  at(id, "uModel"),          at(id, "uNormalMatrix"),      at(id, "uColor"),
                  at(id, "uEmissive"),       at(id, "uRoughness"),         at(id, "uTextured"),
                  at(id, "uLightCount"),     at(id, "uLightPosition"),     at(id, "uLightColor"),
                  at(id, "uLightDirection")};
  }
  shadowUniforms_ = {at(shadow_, "uSunViewProjection"), at(shadow_, "uModel")};
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  // The map has a single level, so the filter must not ask for mipmaps or the texture would count
  // as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of a depth comparison instead of the depth, which is what a
  // sampler2DShadow expects.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer holds depth only, so there is no colour buffer to draw to or read from.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) log::Warning("OpenGL: no shadow map framebuffer; the sun casts no shadows");
  return true;
}

// Finds the mesh or builds and uploads it. The reference stays valid while later meshes are added,
// since unordered_map does not move its elements when it grows. The placeholder flag is set anew
// on each call and tells the caller to use the placeholder's colours.
const GlRenderer::GpuMesh& GlRenderer::MeshFor(const MeshDraw& draw, bool& placeholder) {
  placeholder = false;
  if (auto it = meshes_.find(draw.mesh); it != meshes_.end()) return it->second;
  MeshData data;
  if (!BuildPrimitiveMesh(draw.mesh, data)) {
    placeholder = true;
    // insert reports whether the name is new, so an unknown mesh is logged once and not in each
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
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so that array must already be bound
  // here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Locations 0, 1 and 2 match the layout lines of the vertex shaders.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // The passes track the bound array themselves. A mesh built here has a vao they have not bound
  // yet, so they bind it again after this reset.
  glBindVertexArray(0);
  mesh.count = static_cast<GLsizei>(data.indices.size());
  // The placeholder is stored under its own name and shared with genuine boxes; unknown names
  // never enter the map.
  const std::string key = placeholder ? kPlaceholderMesh : draw.mesh;
  return meshes_.emplace(key, mesh).first->second;
}

void GlRenderer::CheckError(const char* pass, const MeshDraw& draw) {
  // Read before the check of errorReported_, so the call takes a pending error off GL even when
  // nothing more is logged. Only the first error of a renderer's life is reported.
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR || errorReported_) return;
  errorReported_ = true;
  log::Error(fmt::format("OpenGL error 0x{:x} in the {} pass, drawing mesh \"{}\" of {}", error, pass, draw.mesh,
                         draw.object ? scene_io::PathOf(*draw.object) : std::string("an object")));
}

// Renders the casters' depth as seen from the sun. It leaves its own viewport and program set, so
// Draw has to set both afterwards.
void GlRenderer::ShadowPass(const SceneDrawList& scene, const glm::mat4& sunViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(shadow_);
  glUniformMatrix4fv(shadowUniforms_.sunViewProjection, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth a little away from the sun, more on steep surfaces, so that lit faces
  // do not shadow themselves.
  glPolygonOffset(2.0f, 4.0f);
  // Only what stands in the sun's box can darken the map.
  order_.ForShadow(scene, sunViewProjection);
  // No vertex array is called 0, so the first mesh is always bound.
  GLuint boundVao = 0;
  for (const uint32_t index : order_.casters()) {
    const MeshDraw& draw = scene.meshes[index];
    bool placeholder = false;
    const GpuMesh& mesh = MeshFor(draw, placeholder);
    glUniformMatrix4fv(shadowUniforms_.model, 1, GL_FALSE, glm::value_ptr(draw.world));
    if (mesh.vao != boundVao) glBindVertexArray(boundVao = mesh.vao);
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
  // A window of height 0 would otherwise divide by zero.
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, view.nearClip, view.farClip);
  const glm::mat4 viewProjection = projection * viewMatrix;

  // The sun's box follows the view, centred a little ahead of it.
  const Vec3 focus = view.position + glm::normalize(Vec3{forward.x, 0, forward.z} + Vec3{0, 1e-4f, 0}) * 15.0f;
  // The box is centred on the plane y = 0: a view at (0, 5, 0) facing +z gives about (0, 0, 15).
  // The tiny upward part added above keeps normalize defined when the view looks straight up or
  // down.
  const Vec3 focusGround{focus.x, 0, focus.z};
  const glm::mat4 sunView = glm::lookAtLH(focusGround + look.sunDirection * 60.0f, focusGround, Vec3{0, 1, 0});
  // The box is 70 units wide, so 1024 texels give about 0.07 units each. The sun's eye stands 60
  // units from the centre, which leaves 80 units of depth beyond it.
  const glm::mat4 sunViewProjection = glm::orthoLH_NO(-35.0f, 35.0f, -35.0f, 35.0f, 1.0f, 140.0f) * sunView;
  const bool shadows = look.shadows && shadowFbo_;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // a left-handed view turns the meshes' outward winding clockwise
  if (shadows) ShadowPass(scene, sunViewProjection);

  // Set after the shadow pass, which uses the map's size as its viewport.
  glViewport(0, 0, width, height);
  glClearColor(look.sky.r, look.sky.g, look.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const SceneProgram& program = scene.night ? night_ : day_;
  glUseProgram(program.id);
  const SceneUniforms& u = program.u;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(u.sunViewProjection, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
  glUniform3fv(u.sunDirection, 1, glm::value_ptr(look.sunDirection));
  glUniform3fv(u.sunColor, 1, glm::value_ptr(look.sunColor));
  glUniform3fv(u.skyAmbient, 1, glm::value_ptr(look.skyAmbient));
  glUniform3fv(u.groundAmbient, 1, glm::value_ptr(look.groundAmbient));
  glUniform3fv(u.cameraPosition, 1, glm::value_ptr(view.position));
  const Vec3 fog = Rgb(look.sky);
  glUniform3fv(u.fogColor, 1, glm::value_ptr(fog));
  // The shader divides by this distance, so it is kept at 1 or more.
  glUniform1f(u.fogDistance, std::max(scene.fogDistance, 1.0f));
  glUniform1i(u.shadows, shadows ? 1 : 0);
  glUniform1i(u.texture, 0);
  glUniform1i(u.shadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  // The shadow map stays on unit 1. Unit 0 is made active again next, because the mesh loop binds
  // its textures to whichever unit is active.
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE0);

  // Lamps light up at night only. Each draw gets the lights that can reach it, nearest
  // first and at most kMaxLights: a city holds more lamps than one pass can light, and a
  // fragment pays for every light it loops over.
  std::vector<const LightDraw*> lights;
  if (scene.night) {
    for (const LightDraw& light : scene.lights) lights.push_back(&light);
  }
  std::vector<std::pair<float, const LightDraw*>> reach;
  std::vector<glm::vec4> positions(kMaxLights), colors(kMaxLights);
  std::vector<Vec3> directions(kMaxLights);
  // Matches no real count, so the first draw uploads its own, even 0; the program would otherwise
  // still hold the last frame's value.
  int lastCount = -1;
  auto lightsFor = [&](const MeshDraw& draw) {
    const Vec3 centre(draw.world[3]);
    // The bounding radius of a unit cube under this matrix: axis lengths of 2, 2 and 1 have a
    // diagonal of 3, hence 1.5.
    const float radius = 0.5f * glm::length(Vec3(glm::length(Vec3(draw.world[0])), glm::length(Vec3(draw.world[1])),
                                                 glm::length(Vec3(draw.world[2]))));
    reach.clear();
    for (const LightDraw* light : lights) {
      // Measured to the sphere's surface and negative inside it: a light 5 units from the centre
      // of a mesh of radius 1.5 has a gap of 3.5, so a range of 4 reaches it.
      const float gap = glm::length(light->position - centre) - radius;
      if (gap < light->range) reach.emplace_back(gap, light);
    }
    const int count = std::min(static_cast<int>(reach.size()), kMaxLights);
    // Only the first count entries need to be in order; the rest are not used.
    std::partial_sort(reach.begin(), reach.begin() + count, reach.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < count; ++i) {
      const LightDraw& light = *reach[static_cast<size_t>(i)].second;
      // The shader divides by the range, and a light inside the sphere gets here even with a range
      // of 0.
      positions[i] = glm::vec4(light.position, std::max(light.range, 0.01f));
      // A spot of 60 degrees stores the cosine of 30, about 0.87. No cosine is as low as -2, so
      // that value marks a light without a cone.
      const float edge = light.type == LightType::Spot ? std::cos(glm::radians(light.spotAngle * 0.5f)) : -2.0f;
      colors[i] = glm::vec4(Rgb(light.color) * light.intensity, edge);
      // A direction of zero length cannot be normalized, so it falls back to +z.
      directions[i] = glm::length(light.direction) > 0 ? glm::normalize(light.direction) : Vec3{0, 0, 1};
    }
    if (count != lastCount) glUniform1i(u.lightCount, lastCount = count);
    // The arrays may keep old lights here, since the shader's loop does not read them at a count
    // of 0.
    if (count == 0) return;
    glUniform4fv(u.lightPosition, count, glm::value_ptr(positions[0]));
    glUniform4fv(u.lightColor, count, glm::value_ptr(colors[0]));
    glUniform3fv(u.lightDirection, count, glm::value_ptr(directions[0]));
  };

  // Off-screen meshes are skipped; opaque ones go nearest first, so the depth test turns away
  // the fragments they hide before they are shaded.
  order_.ForView(scene, viewProjection, view.position);
  GLuint boundVao = 0;
  GLuint boundTexture = 0;
  // Neither 0 nor 1, so the first draw sets the uniform.
  int textured = -1;
  for (int translucent = 0; translucent < 2; ++translucent) {
    if (translucent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Translucent surfaces are still tested against the opaque depth but do not write their own,
      // so they cannot cut out one another.
      glDepthMask(GL_FALSE);
    }
    for (const uint32_t index : translucent ? order_.translucent() : order_.opaque()) {
      const MeshDraw& draw = scene.meshes[index];
      bool placeholder = false;
      const GpuMesh& mesh = MeshFor(draw, placeholder);
      const Color color = placeholder ? kPlaceholderColor : draw.material.color;
      // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, the
      // normal (1, 1, 0) becomes (0.5, 1, 0), which the shader then normalizes.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.world)));
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(draw.world));
      glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4f(u.color, color.r, color.g, color.b, color.a);
      const Vec3 emissive = placeholder ? Vec3{0.4f, 0, 0.4f} : Rgb(draw.material.emissive);
      glUniform3fv(u.emissive, 1, glm::value_ptr(emissive));
      glUniform1f(u.roughness, std::clamp(draw.material.roughness, 0.0f, 1.0f));
      lightsFor(draw);
      // Untextured surfaces skip the lookup of the white texture, which multiplies by one.
      const bool hasTexture = !draw.material.texture.empty();
      if (static_cast<int>(hasTexture) != textured) glUniform1i(u.textured, textured = hasTexture);
      if (hasTexture) {
        const GLuint texture = textures_.Get(draw.material.texture);
        if (texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = texture);
      }
      if (mesh.vao != boundVao) glBindVertexArray(boundVao = mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
      CheckError("scene", draw);
    }
  }
  // glClear obeys the depth mask too: left off, the next frame could not clear its depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  // Winding and culling return to GL's defaults for whatever draws next, while the depth test
  // stays on.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

}  // namespace engine::desktop
