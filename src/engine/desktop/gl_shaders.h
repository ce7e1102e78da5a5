/*
 * Holds the shader texts as constants that are compiled at run time. The scene's vertex shader
 * passes on world position, normal, texture coordinates and the position in the sun's space; the
 * fragment shader sums ambient, sun and lamp light, adds emission and blends in the fog last. The
 * value of LAMPS decides which uniforms a variant declares, so code that sets them must accept
 * that some are absent.
 */
#pragma once
// GLSL 3.30 sources of the scene pass and the sun's shadow pass. The scene's fragment shader is
// built twice: by day with the sun's shadow and no lamp loop, by night with the lamps and no
// shadow lookup; a software renderer pays for a loop over lights even when it runs no times.

namespace engine::desktop {

// Must equal MAX_LIGHTS in the fragment shader, which is written there as a separate number; the
// renderer sizes its uploads by this one.
inline constexpr int kMaxLights = 8;

// The normal uses its own matrix because uModel would tilt it under uneven scale. It is not
// normalized here, as interpolation would shorten it again; the fragment shader does that.
inline constexpr const char* kSceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vSunSpace;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vSunSpace = uSunViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// GLSL wants #version ahead of everything else, so these prefixes carry it and the shared body has
// none.
inline constexpr const char* kSceneFragmentDay = "#version 330 core\n#define LAMPS 0\n";
// Lamp light fades with the square of the remaining range: 5 units from a lamp of range 10 it is
// (1 - 0.5) squared, or 0.25. The wrap still gives a surface edge-on to the lamp 0.4 / 1.4, about
// 0.29 of the light before fading.
inline constexpr const char* kSceneFragmentNight = "#version 330 core\n#define LAMPS 1\n";
// Follows one of the two lines above.
inline constexpr const char* kSceneFragmentShader = R"(
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vSunSpace;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform float uRoughness;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDistance;
#if LAMPS
uniform int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];  // xyz, w: range
uniform vec4 uLightColor[MAX_LIGHTS];     // rgb times intensity, w: cosine of the cone's edge, -2 for points
uniform vec3 uLightDirection[MAX_LIGHTS];
#else
uniform sampler2DShadow uShadowMap;
uniform int uShadows;

float SunShadow() {
  vec3 p = vSunSpace.xyz / vSunSpace.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
  // One lookup: the comparison sampler filters four texels, which softens the edge enough.
  return texture(uShadowMap, vec3(p.xy, p.z - 0.004));
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = uTextured != 0 ? uColor * texture(uTexture, vUv) : uColor;
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float shininess = mix(96.0, 4.0, uRoughness);
  float specular = (1.0 - uRoughness) * 0.6;
  vec3 diffuseLight = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 specularLight = vec3(0.0);
  float sunFacing = max(dot(n, uSunDirection), 0.0);
#if LAMPS
  float shadow = 1.0;
#else
  float shadow = uShadows != 0 ? SunShadow() : 1.0;
#endif
  diffuseLight += uSunColor * sunFacing * shadow;
  if (sunFacing > 0.0)
    specularLight += uSunColor * pow(max(dot(n, normalize(uSunDirection + toEye)), 0.0), shininess) * shadow;
#if LAMPS
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPosition[i].xyz - vWorld;
    float distance = length(d);
    // Out of its range, or outside a spot's cone, a light adds nothing (its fade is 0):
    // skipping it saves the rest of the work.
    if (distance >= uLightPosition[i].w) continue;
    vec3 l = d / max(distance, 0.0001);
    float fade = clamp(1.0 - distance / uLightPosition[i].w, 0.0, 1.0);
    fade *= fade;
    if (uLightColor[i].w > -1.5) {
      float along = dot(-l, uLightDirection[i]);
      if (along <= uLightColor[i].w) continue;
      fade *= smoothstep(uLightColor[i].w, mix(uLightColor[i].w, 1.0, 0.35), along);
    }
    // Wrapped so that lamps low over the road still light it at a grazing angle.
    diffuseLight += uLightColor[i].rgb * max((dot(n, l) + 0.4) / 1.4, 0.0) * fade;
    specularLight += uLightColor[i].rgb * pow(max(dot(n, normalize(l + toEye)), 0.0), shininess) * fade;
  }
#endif
  vec3 color = base.rgb * diffuseLight + specularLight * specular + uEmissive;
  float fog = clamp(length(uCameraPosition - vWorld) / uFogDistance, 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog), base.a);
}
)";

// Uses the same sun matrix and position attribute as the scene pass, so that the depth stored here
// can be compared with vSunSpace there.
inline constexpr const char* kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uSunViewProjection;
void main() { gl_Position = uSunViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without it and the shadow framebuffer has no colour to fill.
inline constexpr const char* kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

}  // namespace engine::desktop
