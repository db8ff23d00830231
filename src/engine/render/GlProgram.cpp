// GLSL programs and the renderer's shaders:
//   lit     every mesh: texture and overlay, sun with shadow, sky and ground
//           ambient, gloss, water's fresnel, distance fog
//   depth   the shadow map
//   sky     the gradient behind everything, with the sun
//   sprite  particles and trails: camera-facing quads and ribbons
#include "engine/render/GlProgram.h"

#include <vector>

namespace engine {

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

namespace {

GLuint compile(GLenum kind, const std::string& defines, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  const char* parts[] = {"#version 330 core\n", defines.c_str(), source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1);
    glGetShaderInfoLog(s, length, nullptr, text.data());
    log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool GlProgram::build(const char* name, const char* vertex, const char* fragment, std::string& error,
                      const std::string& defines) {
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, defines, vertex, log);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, defines, fragment, log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string("shader ") + name + ": " + log;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetProgramInfoLog(id_, sizeof text, nullptr, text);
    error = std::string("shader ") + name + ": " + text;
    return false;
  }
  return true;
}

GLint GlProgram::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(id_, name)).first;
  return it->second;
}

namespace shaders {

// The lit program comes in variants, one per set of the features a draw
// uses (TEXTURE, OVERLAY, UNLIT, SHADOWS, GLOSS, TRANSPARENT defined or not):
// a software renderer runs both sides of every branch for every pixel, so
// each draw runs only the code it needs and interpolates only what it reads.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aMask;
layout(location = 5) in mat4 iModel;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iUv;     // scale xy, offset zw
layout(location = 11) in vec4 iExtra;  // 1 / scale^2 xyz (for normals), smoothness
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec3 uCameraPos;
uniform vec2 uFog;  // start, 1 / (end - start); 0, 0 for none
out vec4 vColor;
// Fog by the distance to the eye, per vertex: per pixel it cost a software
// renderer more than the rest of the lighting, and the eye cannot tell.
out float vFog;
#if defined(TEXTURE) || defined(OVERLAY)
out vec2 vUv;
#endif
#ifdef OVERLAY
out float vMask;
#endif
#ifndef UNLIT
// Light is worked out per vertex: exact on flat faces under a sun, and far
// cheaper than per pixel on a software renderer. vLight is the ambient light
// and the part of the sun no shadow takes, vSunLight the part a shadow takes.
out vec3 vLight;
#ifdef SHADOWS
out vec3 vSunLight;
out vec3 vShadow;
#endif
#ifdef TRANSPARENT  // seen from both sides
out vec3 vLightBack;
#ifdef SHADOWS
out vec3 vSunLightBack;
#endif
#endif
#if defined(GLOSS) || defined(TRANSPARENT)
out vec3 vWorld;
out vec3 vNormal;
out vec2 vSun;  // the sun's angle term on the front and the back
out float vSmooth;
#endif
#endif

#ifndef UNLIT
void light(float ndl, vec3 ambient, out vec3 lit, out vec3 shadowed) {
#ifdef SHADOWS
  lit = ambient + uLightColor * (ndl * (1.0 - uShadowStrength));
  shadowed = uLightColor * (ndl * uShadowStrength);
#else
  lit = ambient + uLightColor * ndl;
  shadowed = vec3(0.0);
#endif
}
#endif

void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vColor = aColor * iColor;
  float fog = clamp((distance(world.xyz, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0);
  vFog = fog * fog * (3.0 - 2.0 * fog);
#if defined(TEXTURE) || defined(OVERLAY)
  vUv = aUv * iUv.xy + iUv.zw;
#endif
#ifdef OVERLAY
  vMask = clamp(aMask, 0.0, 1.0);
#endif
#ifndef UNLIT
  vec3 n = normalize(mat3(iModel) * (aNormal * iExtra.xyz));
  float ndl = dot(n, uToLight);
  vec3 shadowed;
  light(max(ndl, 0.0), mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5), vLight, shadowed);
#ifdef SHADOWS
  vSunLight = shadowed;
  vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;  // an orthographic view: w is 1
#endif
#ifdef TRANSPARENT
  light(max(-ndl, 0.0), mix(uAmbientGround, uAmbientSky, -n.y * 0.5 + 0.5), vLightBack, shadowed);
#ifdef SHADOWS
  vSunLightBack = shadowed;
#endif
#endif
#if defined(GLOSS) || defined(TRANSPARENT)
  vWorld = world.xyz;
  vNormal = n;
  vSun = vec2(max(ndl, 0.0), max(-ndl, 0.0));
  vSmooth = iExtra.w;
#endif
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec4 vColor;
in float vFog;
#if defined(TEXTURE) || defined(OVERLAY)
in vec2 vUv;
#endif
#ifdef OVERLAY
in float vMask;
#endif
#ifndef UNLIT
in vec3 vLight;
#ifdef SHADOWS
in vec3 vSunLight;
in vec3 vShadow;
#endif
#ifdef TRANSPARENT
in vec3 vLightBack;
#ifdef SHADOWS
in vec3 vSunLightBack;
#endif
#endif
#if defined(GLOSS) || defined(TRANSPARENT)
in vec3 vWorld;
in vec3 vNormal;
in vec2 vSun;
in float vSmooth;
#endif
#endif
uniform sampler2D uTexture;
uniform sampler2D uOverlay;
uniform sampler2DShadow uShadowMap;
uniform vec4 uOverlayColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uSkyColor;
out vec4 fragColor;

#ifdef SHADOWS
float sunVisible() {
  // Beyond the map's sides its border reads as lit; beyond its far end too.
  if (vShadow.z >= 1.0) return 1.0;
  // One linearly filtered lookup compares the four nearest texels: soft enough edges, cheaply.
  return texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0012));
}
#endif

vec3 fogged(vec3 c) { return mix(c, uFogColor, vFog); }

void main() {
  vec4 base = vColor;
#ifdef TEXTURE
  base *= texture(uTexture, vUv);
#endif
#ifdef OVERLAY
  base = mix(base, uOverlayColor * texture(uOverlay, vUv), vMask);
#endif
#ifdef UNLIT
  fragColor = vec4(fogged(base.rgb), base.a);
#else
#ifdef SHADOWS
  float sun = sunVisible();
#else
  float sun = 1.0;
#endif
#ifdef TRANSPARENT
  vec3 lit = gl_FrontFacing ? vLight : vLightBack;
#ifdef SHADOWS
  lit += (gl_FrontFacing ? vSunLight : vSunLightBack) * sun;
#endif
#else
  vec3 lit = vLight;
#ifdef SHADOWS
  lit += vSunLight * sun;
#endif
#endif
  vec3 color = base.rgb * lit;
  float alpha = base.a;
#if defined(GLOSS) || defined(TRANSPARENT)
  float ndl = gl_FrontFacing ? vSun.x : vSun.y;
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 toEye = normalize(uCameraPos - vWorld);
  vec3 h = normalize(uToLight + toEye);
  float power = mix(6.0, 160.0, vSmooth);
  color += uLightColor * pow(max(dot(n, h), 0.0), power) * max(vSmooth - 0.2, 0.0) * 1.25 * sun * ndl;
#endif
#ifdef TRANSPARENT
  // Water and glass mirror the sky at grazing angles.
  float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  color = mix(color, uSkyColor, fresnel * 0.55);
  alpha = clamp(alpha + fresnel * 0.35, 0.0, 1.0);
#endif
  fragColor = vec4(fogged(color), alpha);
#endif
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 5) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";

// Depth alone (the shadow map, what the UI covers).
const char* const kDepthFragment = R"(
void main() {}
)";

// The sky's colour changes slowly across it, so it is worked out at the
// corners of a grid over the screen and blended between them: each pixel then
// costs a software renderer next to nothing. Only the sun's disc, small and
// sharp, is worked out per pixel, by a second draw over it (kSunVertex).
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec3 vColor;
const int kColumns = 24, kRows = 14;
void main() {
  int quad = gl_VertexID / 6, corner = gl_VertexID % 6;
  ivec2 corners[6] = ivec2[](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
  ivec2 cell = ivec2(quad % kColumns, quad / kColumns) + corners[corner];
  vec2 p = vec2(cell) / vec2(kColumns, kRows) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  vec3 color = mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.55));
  if (up < 0.0) color = mix(uHorizon, uHorizon * 0.82, clamp(-up * 5.0, 0.0, 1.0));
  float s = max(dot(dir, uToSun), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  vColor = color + uSunColor * (s8 * s8 * 0.18);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// A rectangle of the screen at the nearest depth, for what the UI covers.
const char* const kCoverVertex = R"(
uniform vec4 uRect;  // x0, y0, x1, y1 in clip space
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 0.5;  // a strip's four corners
  gl_Position = vec4(mix(uRect.xy, uRect.zw, corner), -1.0, 1.0);
}
)";

// A view drawn smaller than the window, scaled up over all of it: one
// triangle past the screen's corners.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = texture(uView, vUv); }
)";

// The sun's disc: a square about the sun's direction on the far plane, added
// to the sky where nothing nearer is.
const char* const kSunVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform float uReach;  // the square's half side at a unit distance
out vec3 vDir;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) - 1.0;  // a strip's four corners
  vec3 side = normalize(cross(abs(uToSun.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), uToSun));
  vec3 above = cross(uToSun, side);
  vDir = uToSun + (side * corner.x + above * corner.y) * uReach;
  vec4 clip = uViewProj * vec4(uCameraPos + vDir, 1.0);
  gl_Position = clip.xyww;  // on the far plane, behind everything drawn
}
)";

const char* const kSunFragment = R"(
in vec3 vDir;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  float s = max(dot(normalize(vDir), uToSun), 0.0);
  fragColor = vec4(uSunColor * (pow(s, 900.0) * 4.0), 1.0);
}
)";

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vShape;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shapes: 0 paper (a flat card), 1 blob (a soft clod), 2 glint (a four-point
// star), 3 glow (a soft ball), 4 ribbon (a trail, faded across its width).
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vShape;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform bool uAdditive;
out vec4 fragColor;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float r = length(p);
  float a = 1.0;
  int shape = int(vShape + 0.5);
  if (shape == 1) a = smoothstep(1.0, 0.7, r);
  else if (shape == 2) a = clamp(0.05 / (abs(p.x * p.y) + 0.02) - 0.4, 0.0, 1.0) * smoothstep(1.0, 0.2, r) + smoothstep(0.35, 0.0, r);
  else if (shape == 3) a = pow(smoothstep(1.0, 0.0, r), 1.6);
  else if (shape == 4) a = smoothstep(1.0, 0.6, abs(p.y));
  vec4 c = vec4(vColor.rgb, vColor.a * clamp(a, 0.0, 1.0));
  if (c.a < 0.01) discard;
  if (uFog.y > uFog.x) {
    float f = clamp((distance(uCameraPos, vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    if (uAdditive) c.a *= 1.0 - f;
    else c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
)";

}  // namespace shaders

}  // namespace engine
