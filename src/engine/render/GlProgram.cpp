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

GLuint compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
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

bool GlProgram::build(const char* name, const char* vertex, const char* fragment, std::string& error) {
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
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

const char* const kLitVertex = R"(#version 330 core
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
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vMask;
out vec4 vShadow;
out float vSmooth;
out vec2 vSun;         // the sun's angle term on the front and the back
out vec3 vAmbient;     // sky and ground light, front
out vec3 vAmbientBack;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(mat3(iModel) * (aNormal * iExtra.xyz));
  vNormal = n;
  // Diffuse light is worked out per vertex: exact on flat faces under a
  // sun, and far cheaper than per pixel on a software renderer.
  float ndl = dot(n, uToLight);
  vSun = vec2(max(ndl, 0.0), max(-ndl, 0.0));
  vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vAmbientBack = mix(uAmbientGround, uAmbientSky, -n.y * 0.5 + 0.5);
  vUv = aUv * iUv.xy + iUv.zw;
  vColor = aColor * iColor;
  vMask = aMask;
  vShadow = uLightViewProj * world;
  vSmooth = iExtra.w;
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vMask;
in vec4 vShadow;
in float vSmooth;
in vec2 vSun;
in vec3 vAmbient;
in vec3 vAmbientBack;
uniform sampler2D uTexture;
uniform sampler2D uOverlay;
uniform sampler2DShadow uShadowMap;
uniform bool uHasTexture;
uniform bool uHasOverlay;
uniform vec4 uOverlayColor;
uniform bool uUnlit;
uniform bool uTransparent;
uniform bool uShadows;
uniform float uShadowStrength;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uSkyColor;
uniform vec2 uFog;  // start, end (end <= start: none)
out vec4 fragColor;

float sunVisible() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // One linearly filtered lookup compares the four nearest texels: soft enough edges, cheaply.
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0012));
}

vec3 fogged(vec3 c) {
  if (uFog.y <= uFog.x) return c;
  float f = clamp((distance(uCameraPos, vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  return mix(c, uFogColor, f * f * (3.0 - 2.0 * f));
}

void main() {
  vec4 base = vColor;
  if (uHasTexture) base *= texture(uTexture, vUv);
  if (uHasOverlay && vMask > 0.001) {
    vec4 over = uOverlayColor * texture(uOverlay, vUv);
    base = mix(base, over, clamp(vMask, 0.0, 1.0));
  }
  if (uUnlit) {
    fragColor = vec4(fogged(base.rgb), base.a);
    return;
  }
  float ndl = gl_FrontFacing ? vSun.x : vSun.y;
  vec3 ambient = gl_FrontFacing ? vAmbient : vAmbientBack;
  float sun = uShadows && ndl > 0.0 ? sunVisible() : 1.0;
  vec3 color = base.rgb * (ambient + uLightColor * (ndl * mix(1.0 - uShadowStrength, 1.0, sun)));
  float alpha = base.a;
  if (vSmooth > 0.2 || uTransparent) {  // matte surfaces (most of them) skip the highlight
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 toEye = normalize(uCameraPos - vWorld);
    vec3 h = normalize(uToLight + toEye);
    float power = mix(6.0, 160.0, vSmooth);
    color += uLightColor * pow(max(dot(n, h), 0.0), power) * max(vSmooth - 0.2, 0.0) * 1.25 * sun * ndl;
    if (uTransparent) {
      // Water and glass mirror the sky at grazing angles.
      float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
      color = mix(color, uSkyColor, fresnel * 0.55);
      alpha = clamp(alpha + fresnel * 0.35, 0.0, 1.0);
    }
  }
  fragColor = vec4(fogged(color), alpha);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 5) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  vec3 color = mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.55));
  if (up < 0.0) color = mix(uHorizon, uHorizon * 0.82, clamp(-up * 5.0, 0.0, 1.0));
  float s = max(dot(dir, uToSun), 0.0);
  color += uSunColor * (pow(s, 900.0) * 4.0 + pow(s, 16.0) * 0.18);
  fragColor = vec4(color, 1.0);
}
)";

const char* const kSpriteVertex = R"(#version 330 core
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
const char* const kSpriteFragment = R"(#version 330 core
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
