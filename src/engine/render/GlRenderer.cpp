// The 3D renderer. Map of this file:
//   meshes      GPU copies of unit shapes, models and mesh sources
//   view        camera and sun matrices, the view's planes for culling
//   prepare     walk the scene: cull, batch by mesh and material, collect
//               shadow casters, particles and trails
//   submit      shadow map, solid batches nearest first (each by the lit
//               program's variant it needs), the sky where nothing is,
//               transparent ones far to near (single-layer ones depth
//               first), particles (blended, then glowing)
//
// World space is left-handed (+x right, +y up, +z forward) like the rest of
// the engine; views flip z into GL's right-handed eye space, so front faces
// wind clockwise on screen.
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

#include "engine/assets/MeshSource.h"
#include "engine/assets/Model.h"
#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/GizmoSource.h"
#include "engine/render/GlProgram.h"
#include "engine/render/InstanceScatter.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlaySplit.h"
#include "engine/render/ParticleField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr int kShadowSize = 1536;
constexpr float kShadowRadius = 55;  // metres of ground the shadow map covers around the view's focus
// The light detail: the 3D view's share of the window's width and height
// (under half its pixels), and the shadow map's share of the full one's
// reach (the same sharpness).
constexpr float kLightScale = 2.0f / 3.0f;
constexpr int kLightShadowShare = 2;  // a half
// The sky's grid over the screen (as in its shader) and the half side of the
// square the sun's disc is drawn in, at a unit distance: the disc fades out
// within about 7.5 degrees of the sun.
constexpr int kSkyColumns = 24, kSkyRows = 14;
constexpr float kSunReach = 0.14f;
// Triangles sent between flushes: a software rasteriser then draws what it
// has while the rest of the frame is still being sent, instead of after.
constexpr int64_t kFlushTriangles = 10000;
// Pieces of meshes made by components (terrain) nearer than this many
// metres take their finest level, and each next level twice as far (a view
// of fewer pixels, as much nearer: the same error in pixels).
constexpr float kFinestMetres = 70;

// ---- meshes ----

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  GLsizei plainCount = 0;  // the first indices: triangles the overlay's mask leaves out
  Bounds bounds;
};

struct Instance {
  glm::mat4 model;
  Color color;
  Vec2 uvScale, uvOffset;
  glm::vec3 inverseScaleSq;
  float smoothness;
};
static_assert(sizeof(Instance) == 16 * 4 + 4 * 4 + 4 * 4 + 4 * 4, "instance layout the shader reads");

void setupInstanceAttributes(GLuint instanceBuffer) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(5 + i);
    glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec4) * i));
    glVertexAttribDivisor(5 + i, 1);
  }
  const std::pair<int, size_t> rest[] = {{9, offsetof(Instance, color)},
                                         {10, offsetof(Instance, uvScale)},
                                         {11, offsetof(Instance, inverseScaleSq)}};
  for (auto [location, offset] : rest) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
  }
}

GpuMesh upload(const MeshData& data, GLuint instanceBuffer) {
  GpuMesh m;
  m.bounds = data.bounds();
  OverlaySplit order = OverlaySplit::of(data);
  const std::vector<uint32_t>& indices = order.indices;
  m.plainCount = static_cast<GLsizei>(order.plainCount);
  m.count = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, mask)));
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  setupInstanceAttributes(instanceBuffer);
  glBindVertexArray(0);
  return m;
}

void release(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = {};
}

// ---- view ----

glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
glm::quat toGlm(Quat q) { return {q.w, q.x, q.y, q.z}; }

// Eye space of a pose that looks along its +z, as GL wants it (looking down -z).
glm::mat4 viewOf(Vec3 position, Quat rotation) {
  glm::mat4 pose = glm::translate(glm::mat4(1), toGlm(position)) * glm::mat4_cast(toGlm(rotation));
  return glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(pose);
}

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool sees(const Bounds& b) const {
    for (const auto& p : planes) {
      glm::vec3 far{p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y, p.z > 0 ? b.max.z : b.min.z};
      if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
  }
};

Bounds transformBounds(const glm::mat4& m, const Bounds& local) {
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    glm::vec4 c{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                i & 4 ? local.max.z : local.min.z, 1};
    glm::vec4 w = m * c;
    out.encapsulate(Vec3{w.x, w.y, w.z});
  }
  return out;
}

float distanceTo(const Bounds& b, Vec3 p) {
  Vec3 q{std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y), std::clamp(p.z, b.min.z, b.max.z)};
  return distance(p, q);
}

void setColor(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

// 1 / scale^2 on each axis, for the shader's normals (0 where a scale is 0).
glm::vec3 inverseSquares(glm::vec3 scale) {
  auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / (v * v) : 0.0f; };
  return {inv(scale.x), inv(scale.y), inv(scale.z)};
}

// What one draw shares.
struct BatchKey {
  const GpuMesh* mesh;
  const Sprite* texture;
  const Sprite* overlay;
  Color overlayColor;
  bool unlit;
  bool glossy;               // smooth enough for a highlight
  bool singleLayer = false;  // transparent: its depth first, then its colour where that depth is
  bool operator<(const BatchKey& o) const {
    return std::tie(mesh, texture, overlay, unlit, glossy, singleLayer, overlayColor.r, overlayColor.g,
                    overlayColor.b, overlayColor.a) < std::tie(o.mesh, o.texture, o.overlay, o.unlit, o.glossy,
                                                               o.singleLayer, o.overlayColor.r, o.overlayColor.g,
                                                               o.overlayColor.b, o.overlayColor.a);
  }
};

// Below this smoothness a surface shows no highlight.
constexpr float kGlossFrom = 0.2f;

struct Transparent {
  BatchKey key;
  Instance instance;
  float distance;
  Bounds world;
};

// Solid instances of one batch, nearest first, so hidden surfaces fail the
// depth test before their shading runs.
struct SolidBatch {
  std::vector<Instance> added;
  std::vector<std::pair<float, uint32_t>> byDistance;  // into `added`; sorting these moves less
  std::vector<Instance> instances;
  float nearest = 0;
  Bounds world;  // of every instance
  void add(float distance, const Instance& instance) {
    byDistance.emplace_back(distance, static_cast<uint32_t>(added.size()));
    added.push_back(instance);
  }
};

// The lit program's features (see GlProgram.cpp); each set is a program.
constexpr unsigned kTexture = 1, kOverlay = 2, kUnlit = 4, kShadows = 8, kGloss = 16, kTransparent = 32;

std::string litDefines(unsigned features) {
  static const std::pair<unsigned, const char*> names[] = {{kTexture, "TEXTURE"}, {kOverlay, "OVERLAY"},
                                                             {kUnlit, "UNLIT"},     {kShadows, "SHADOWS"},
                                                             {kGloss, "GLOSS"},     {kTransparent, "TRANSPARENT"}};
  std::string out;
  for (auto [bit, name] : names)
    if (features & bit) out += std::string("#define ") + name + "\n";
  return out;
}

}  // namespace

struct GlRenderer::Impl {
  explicit Impl(const std::string& contentRoot) : textures(contentRoot) {}
  ~Impl() {
    for (auto& [k, m] : primitives) release(m);
    for (auto& [k, m] : models) release(m);
    for (auto& [k, s] : sources) releasePieces(s);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &spriteBuffer);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    releaseViewTarget();
  }

  TextureCache textures;
  struct LitVariant {
    GlProgram program;
    bool built = false;
    uint64_t frame = 0;  // the frame whose uniforms it holds
  };
  std::map<unsigned, LitVariant> litVariants;
  uint64_t frameNumber = 0;
  GlProgram depth, cover, present, sky, sun, sprite;
  GLuint instanceBuffer = 0, spriteBuffer = 0, spriteVao = 0, emptyVao = 0;
  GLuint shadowFbo = 0, shadowMap = 0;
  Detail viewDetail = Detail::Full;
  int shadowSize = kShadowSize;
  float shadowRadius = kShadowRadius;
  // The light detail's view, drawn here and then scaled to the window.
  GLuint viewFbo = 0, viewColor = 0, viewDepth = 0;  // the colour is a texture, the depth a renderbuffer
  int viewFboWidth = 0, viewFboHeight = 0;
  std::map<int, GpuMesh> primitives;  // by shape (capsules: by proportion)
  std::map<std::pair<const Model*, Model::Detail>, GpuMesh> models;  // by detail
  struct SourcePiece {
    Bounds bounds;
    std::array<GpuMesh, MeshSource::kDetailLevels> levels;  // made when first drawn
  };
  struct SourceMesh {
    std::weak_ptr<const void> alive;
    uint64_t revision = 0;
    std::vector<SourcePiece> pieces;
    bool used = false;
  };
  static void releasePieces(SourceMesh& s) {
    for (SourcePiece& p : s.pieces)
      for (GpuMesh& m : p.levels)
        if (m.vao) release(m);
    s.pieces.clear();
  }
  std::map<uint64_t, SourceMesh> sources;  // by component id
  ParticleField particles;
  Stats stats;

  // ---- the prepared frame ----
  int windowWidth = 1, windowHeight = 1;
  int width = 1, height = 1;  // the 3D view's pixels
  bool haveCamera = false;
  Camera::Clear clear = Camera::Clear::Color;
  Color background{0.1f, 0.12f, 0.15f, 1};
  Color skyTop, skyHorizon, fogColor;
  glm::vec2 fog{0, 0};
  glm::mat4 viewProj{1}, lightViewProj{1};
  Vec3 cameraPos, cameraRight, cameraUp;
  Vec3 toLight{0.3f, 0.8f, 0.4f};
  Color lightColor{1, 1, 1, 1}, ambientSky, ambientGround;
  float shadowStrength = 0.7f;
  bool shadows = false;
  std::map<BatchKey, SolidBatch> solid;
  std::vector<std::pair<const BatchKey*, SolidBatch*>> solidOrder;
  std::vector<Transparent> transparent;
  std::map<const GpuMesh*, std::vector<Instance>> casters;
  std::vector<GizmoShape> shapesScratch;
  std::vector<SpriteVertex> blendedSprites, glowingSprites;
  GlProgram* current = nullptr;
  int64_t unflushed = 0;  // triangles sent since the last flush
  std::set<unsigned> reported;  // variants whose build failed, said once

  bool build(std::string& error) {
    // The variants with the most code: every line of the lit shaders is checked once.
    for (unsigned all : {kTexture | kOverlay | kShadows | kGloss | kTransparent, kTexture | kOverlay | kUnlit})
      if (!buildLit(all, error)) return false;
    if (!depth.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !sun.build("sun", shaders::kSunVertex, shaders::kSunFragment, error) ||
        !cover.build("cover", shaders::kCoverVertex, shaders::kDepthFragment, error) ||
        !present.build("present", shaders::kPresentVertex, shaders::kPresentFragment, error) ||
        !sprite.build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error))
      return false;
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &spriteVao);
    glBindVertexArray(spriteVao);
    glGenBuffers(1, &spriteBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, shape)));
    glBindVertexArray(0);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Past its sides the map reads as nothing in the way of the sun.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthestDepth[] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthestDepth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      error = "the shadow map's framebuffer is incomplete";
      return false;
    }
    return true;
  }

  void setDetail(Detail d) {
    if (d == viewDetail) return;
    viewDetail = d;
    bool light = d == Detail::Light;
    shadowSize = light ? kShadowSize / kLightShadowShare : kShadowSize;
    shadowRadius = light ? kShadowRadius / kLightShadowShare : kShadowRadius;
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!light) releaseViewTarget();
  }

  void releaseViewTarget() {
    glDeleteFramebuffers(1, &viewFbo);
    glDeleteTextures(1, &viewColor);
    glDeleteRenderbuffers(1, &viewDepth);
    viewFbo = viewColor = viewDepth = 0;
    viewFboWidth = viewFboHeight = 0;
  }

  // Where the 3D view is drawn: the window, or (light detail) a target of the
  // view's size. False when that target cannot be made: the window then.
  bool bindViewTarget() {
    if (width == windowWidth && height == windowHeight) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    if (viewFboWidth != width || viewFboHeight != height) {
      releaseViewTarget();
      glGenTextures(1, &viewColor);
      glBindTexture(GL_TEXTURE_2D, viewColor);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindTexture(GL_TEXTURE_2D, 0);
      glGenRenderbuffers(1, &viewDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, viewDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glGenFramebuffers(1, &viewFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewColor, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth);
      viewFboWidth = width, viewFboHeight = height;
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "renderer: the view's framebuffer is incomplete; drawing at the window's size\n");
        setDetail(Detail::Full);
        width = windowWidth, height = windowHeight;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
    return true;
  }

  // The view scaled up to fill the window, smoothly. A draw of our own: a
  // software driver's scaling framebuffer blit took a fifth longer.
  void presentView() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    present.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, viewColor);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  LitVariant* buildLit(unsigned features, std::string& error) {
    LitVariant& v = litVariants[features];
    if (v.built) return &v;
    if (!v.program.build("lit", shaders::kLitVertex, shaders::kLitFragment, error, litDefines(features))) {
      litVariants.erase(features);
      return nullptr;
    }
    v.built = true;
    v.program.use();
    glUniform1i(v.program.uniform("uTexture"), 0);
    glUniform1i(v.program.uniform("uOverlay"), 1);
    glUniform1i(v.program.uniform("uShadowMap"), 2);
    return &v;
  }

  // ---- meshes ----

  const GpuMesh* primitive(MeshRenderer::Shape shape, float capsuleHeight) {
    int key = static_cast<int>(shape);
    if (shape == MeshRenderer::Shape::Capsule) key = 100 + static_cast<int>(std::lround(capsuleHeight * 20));
    auto it = primitives.find(key);
    if (it != primitives.end()) return &it->second;
    MeshData data;
    switch (shape) {
      case MeshRenderer::Shape::Box: data = MeshData::box(); break;
      case MeshRenderer::Shape::Cylinder: data = MeshData::cylinder(); break;
      case MeshRenderer::Shape::Sphere: data = MeshData::sphere(); break;
      case MeshRenderer::Shape::Plane: data = MeshData::plane(); break;
      case MeshRenderer::Shape::Capsule: data = MeshData::capsule(static_cast<float>(key - 100) / 20.0f); break;
      case MeshRenderer::Shape::Mesh: return nullptr;
    }
    return &primitives.emplace(key, upload(data, instanceBuffer)).first->second;
  }

  const GpuMesh* meshOf(const MeshRenderer& r, Model::Detail detail = Model::Detail::Fine) {
    if (r.shape() != MeshRenderer::Shape::Mesh) {
      Vec3 s = r.size();
      return primitive(r.shape(), s.x > 0 ? s.y / s.x : 1);
    }
    if (const Model* model = r.model()) return modelMesh(*model, detail);
    return nullptr;
  }

  const GpuMesh* modelMesh(const Model& model, Model::Detail detail) {
    auto key = std::make_pair(&model, detail);
    auto it = models.find(key);
    if (it == models.end()) it = models.emplace(key, upload(model.build(detail), instanceBuffer)).first;
    return &it->second;
  }

  // The pieces of a component's own mesh, asked for again when it changes.
  SourceMesh* sourceOf(const MeshRenderer& r) {
    const MeshSource* source = r.meshSource();
    if (!source) return nullptr;
    SourceMesh& s = sources[r.id()];
    if (s.alive.expired() || s.revision != source->meshRevision() || s.pieces.empty()) {
      releasePieces(s);
      s.pieces.resize(static_cast<size_t>(std::max(0, source->meshPieces())));
      for (size_t i = 0; i < s.pieces.size(); ++i) s.pieces[i].bounds = source->pieceBounds(static_cast<int>(i));
      s.revision = source->meshRevision();
      s.alive = r.lifeToken();
    }
    s.used = true;
    return &s;
  }

  const GpuMesh* pieceMesh(const MeshRenderer& r, SourceMesh& s, size_t piece, int detail) {
    GpuMesh& m = s.pieces[piece].levels[static_cast<size_t>(detail)];
    if (!m.vao) {
      MeshData data;
      r.meshSource()->buildPiece(static_cast<int>(piece), detail, data);
      m = upload(data, instanceBuffer);
    }
    return &m;
  }

  // The mesh's own space to world: the object's pose, then the renderer's centre and size.
  static glm::mat4 modelMatrix(const MeshRenderer& r, glm::vec3& scaleOut) {
    const Transform& t = r.transform();
    Vec3 size = r.size();
    if (r.shape() == MeshRenderer::Shape::Capsule) size = {size.x, size.x, size.z};  // built to its proportions
    Vec3 objectScale = t.lossyScale();
    scaleOut = toGlm(scale(objectScale, size));
    glm::mat4 m = glm::translate(glm::mat4(1), toGlm(t.position())) * glm::mat4_cast(toGlm(t.rotation()));
    m = glm::scale(m, toGlm(objectScale));
    m = glm::translate(m, toGlm(r.center()));
    return glm::scale(m, toGlm(size));
  }

  // ---- prepare ----

  void prepare(Scene& scene, int w, int h, float gameDelta) {
    windowWidth = width = std::max(1, w);
    windowHeight = height = std::max(1, h);
    if (viewDetail == Detail::Light) {
      width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * kLightScale)));
      height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * kLightScale)));
    }
    stats = {};
    solid.clear();
    transparent.clear();
    casters.clear();
    blendedSprites.clear();
    glowingSprites.clear();

    Camera* camera = Camera::drawing(scene);
    haveCamera = camera != nullptr;
    if (!camera) {
      clear = Camera::Clear::Color;
      background = {0.1f, 0.12f, 0.15f, 1};
      particles.step({}, {}, 0, 0);
      return;
    }
    const Transform& ct = camera->transform();
    cameraPos = ct.position();
    Quat cr = ct.rotation();
    cameraRight = cr * Vec3::right();
    cameraUp = cr * Vec3::up();
    Vec3 forward = cr * Vec3::forward();
    clear = camera->clear;
    background = camera->backgroundColor;
    skyTop = camera->skyTop;
    skyHorizon = camera->skyHorizon;
    fogColor = camera->fogColor;
    fog = {camera->fogStart, camera->fogEnd};
    float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    float nearClip = std::max(0.01f, camera->nearClip), farClip = std::max(nearClip + 1, camera->farClip);
    glm::mat4 proj = glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 170.0f)), aspect, nearClip, farClip);
    viewProj = proj * viewOf(cameraPos, cr);
    Frustum frustum(viewProj);
    float farthest = fog.y > fog.x ? std::min(farClip, fog.y + 10) : farClip;
    float pixelAngle = 2 * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / static_cast<float>(height);

    Light* light = Light::main(scene);
    Quat lightRotation = light ? light->transform().rotation() : Quat::euler(50, -30, 0);
    toLight = -(lightRotation * Vec3::forward());
    float intensity = light ? light->intensity : 1.1f;
    Color lc = light ? light->color : Color{1.0f, 0.96f, 0.88f, 1};
    lightColor = {lc.r * intensity, lc.g * intensity, lc.b * intensity, 1};
    ambientSky = light ? light->ambientSky : Color{0.42f, 0.47f, 0.55f, 1};
    ambientGround = light ? light->ambientGround : Color{0.28f, 0.26f, 0.22f, 1};
    shadows = light ? light->shadows : true;
    shadowStrength = light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.75f;

    // The shadow map covers the ground around a point ahead of the camera,
    // snapped to whole texels so shadows do not shimmer as the view moves.
    Vec3 flat = normalize(Vec3{forward.x, 0, forward.z});
    Vec3 focus = cameraPos + flat * (shadowRadius * 0.6f);
    glm::mat4 lightView = viewOf(Vec3{}, lightRotation);
    glm::vec4 f = lightView * glm::vec4(toGlm(focus), 1);
    float texel = 2 * shadowRadius / static_cast<float>(shadowSize);
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    lightViewProj = glm::ortho(f.x - shadowRadius, f.x + shadowRadius, f.y - shadowRadius, f.y + shadowRadius,
                               -f.z - 250.0f, -f.z + 250.0f) * lightView;

    std::vector<ParticleSystem*> systems;
    std::vector<TrailRenderer*> trails;
    for (auto& s : sources) s.second.used = false;
    for (const auto& object : scene.objects()) {
      if (!object->activeInHierarchy() || object->destroyPending()) continue;
      for (const auto& c : object->components()) {
        if (auto* gizmos = dynamic_cast<GizmoSource*>(c.get()); gizmos && gizmos->enabled() && gizmos->showGizmos)
          addGizmos(*gizmos);
        auto* renderer = dynamic_cast<Renderer*>(c.get());
        if (!renderer || !renderer->enabled()) continue;
        switch (renderer->kind()) {
          case Renderer::Kind::Particles: systems.push_back(static_cast<ParticleSystem*>(renderer)); break;
          case Renderer::Kind::Trail: trails.push_back(static_cast<TrailRenderer*>(renderer)); break;
          case Renderer::Kind::Mesh:
            addMesh(*static_cast<MeshRenderer*>(renderer), frustum, farthest, pixelAngle);
            break;
        }
      }
    }
    for (auto it = sources.begin(); it != sources.end();) {
      if (!it->second.used) {
        releasePieces(it->second);
        it = sources.erase(it);
      } else {
        ++it;
      }
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    solidOrder.clear();
    for (auto& [key, batch] : solid) {
      std::sort(batch.byDistance.begin(), batch.byDistance.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      batch.nearest = batch.byDistance.front().first;
      batch.instances.reserve(batch.added.size());
      for (auto [d, i] : batch.byDistance) batch.instances.push_back(batch.added[i]);
      solidOrder.emplace_back(&key, &batch);
    }
    std::sort(solidOrder.begin(), solidOrder.end(),
              [](const auto& a, const auto& b) { return a.second->nearest < b.second->nearest; });
    particles.step(systems, trails, Time::time(), gameDelta);
    particles.build(cameraRight, cameraUp, blendedSprites, glowingSprites);
    stats.particles = particles.particleCount();
  }

  // Debug markers: plain unlit shapes, lines as thin boxes along their length.
  void addGizmos(const GizmoSource& source) {
    constexpr float kLineWidth = 0.08f;
    shapesScratch.clear();
    source.drawGizmos(shapesScratch);
    for (const GizmoShape& g : shapesScratch) {
      Vec3 at = g.from, size{g.size, g.size, g.size};
      Quat turn;
      MeshRenderer::Shape shape = MeshRenderer::Shape::Box;
      if (g.kind == GizmoShape::Kind::Line) {
        Vec3 along = g.to - g.from;
        at = g.from + along * 0.5f;
        turn = Quat::lookRotation(along);
        size = {kLineWidth, kLineWidth, length(along)};
      } else if (g.kind == GizmoShape::Kind::Sphere) {
        shape = MeshRenderer::Shape::Sphere;
        size = size * 2;  // the unit sphere's diameter is 1
      }
      glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), toGlm(at)) * glm::mat4_cast(toGlm(turn)), toGlm(size));
      Instance inst{model, g.color, {1, 1}, {}, inverseSquares(toGlm(size)), 0};
      SolidBatch& batch = solid[BatchKey{primitive(shape, 1), nullptr, nullptr, Color::white(), true, false}];
      batch.add(distance(at, cameraPos), inst);
      batch.world.encapsulate(transformBounds(model, Bounds{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}));
      ++stats.instances;
    }
  }

  // The detail level of what is `d` metres off: the finest near, each next twice as far.
  int detailAt(float d, int levels) const {
    float finest = kFinestMetres * static_cast<float>(height) / static_cast<float>(windowHeight);
    int detail = 0;
    while (detail + 1 < levels && d > finest * static_cast<float>(1 << detail)) ++detail;
    return detail;
  }

  void addMesh(MeshRenderer& r, const Frustum& frustum, float farthest, float pixelAngle) {
    if (SourceMesh* source = sourceOf(r)) {
      glm::vec3 unused;
      glm::mat4 model = modelMatrix(r, unused);
      for (size_t i = 0; i < source->pieces.size(); ++i) {
        float d = distanceTo(transformBounds(model, source->pieces[i].bounds), cameraPos);
        int detail = detailAt(d, MeshSource::kDetailLevels);
        addPiece(r, pieceMesh(r, *source, i, detail), frustum, farthest, pixelAngle);
      }
      return;
    }
    if (const InstanceScatter* scatter = r.scatter()) {
      addScatter(r, *scatter, frustum, farthest);
      return;
    }
    addPiece(r, meshOf(r), frustum, farthest, pixelAngle);
  }

  // Shadows are soft and seen small: a caster takes the next plainer version of its model.
  static Model::Detail plainer(Model::Detail d) {
    return d == Model::Detail::Fine ? Model::Detail::Plain : Model::Detail::Far;
  }

  // A scatter's copies: each cell culled on its own, its copies instances of
  // the model's version for the cell's distance, batched with every other
  // copy of that version.
  void addScatter(MeshRenderer& r, const InstanceScatter& scatter, const Frustum& frustum, float farthest) {
    if (!scatter.model) return;
    const Material& mat = r.material();
    glm::vec3 size;
    glm::mat4 object = modelMatrix(r, size);
    bool seenThrough = mat.transparent || mat.color.a < 0.999f;
    bool mayCast = shadows && r.castShadows() && !mat.transparent && !mat.unlit;
    for (const InstanceScatter::Cell& cell : scatter.cells()) {
      Bounds world = transformBounds(object, cell.bounds);
      float d = distanceTo(world, cameraPos);
      int detail = detailAt(d, InstanceScatter::kDetailLevels);
      bool drawn = scatter.drawnAt(detail);
      bool seen = drawn && d <= farthest && frustum.sees(world);
      bool casts = drawn && mayCast && onShadowMap(world);
      if (!seen && !casts) {
        ++stats.culled;
        continue;
      }
      Model::Detail version = scatter.versionAt(detail);
      BatchKey key{modelMesh(*scatter.model, version), mat.texture, mat.overlayTexture, mat.overlayColor,
                   mat.unlit, mat.smoothness > kGlossFrom, mat.singleLayer};
      SolidBatch* batch = seen && !seenThrough ? &solid[key] : nullptr;
      std::vector<Instance>* cast = casts ? &casters[modelMesh(*scatter.model, plainer(version))] : nullptr;
      for (size_t copy : cell.copies) {
        Instance inst = copyInstance(scatter, copy, object, size, mat);
        if (cast) cast->push_back(inst), ++stats.shadowCasters;
        if (!seen) continue;
        if (batch) batch->add(d, inst);
        else transparent.push_back({key, inst, d, world});
        ++stats.instances;
      }
      if (batch) batch->world.encapsulate(world);
    }
  }

  // One copy of a scatter: the object's pose, then the copy's place, turn and size.
  static Instance copyInstance(const InstanceScatter& scatter, size_t copy, const glm::mat4& object, glm::vec3 size,
                               const Material& mat) {
    float s = scatter.scaleOf(copy), shade = scatter.shadeOf(copy);
    glm::mat4 pose = glm::translate(glm::mat4(1), toGlm(scatter.positionOf(copy))) *
                     glm::mat4_cast(toGlm(Quat::euler(0, scatter.turnOf(copy), 0)));
    glm::mat4 model = glm::scale(object * pose, glm::vec3(s));
    glm::vec3 total = size * s;
    Color tint{mat.color.r * shade, mat.color.g * shade, mat.color.b * shade, mat.color.a};
    return Instance{model, tint, mat.textureScale, mat.textureOffset, inverseSquares(total),
                    std::clamp(mat.smoothness, 0.0f, 1.0f)};
  }

  void addPiece(MeshRenderer& r, const GpuMesh* mesh, const Frustum& frustum, float farthest, float pixelAngle) {
    if (!mesh || mesh->count == 0) return;
    const Material& mat = r.material();
    glm::vec3 s;
    glm::mat4 model = modelMatrix(r, s);
    Bounds world = transformBounds(model, mesh->bounds);
    float radius = length(world.extents());
    // Models far off take their plainer meshes: a few dozen pixels tall, then about a dozen.
    float d = distanceTo(world, cameraPos);
    Model::Detail detail = Model::Detail::Fine;
    if (r.model() && d > 8 && radius / d < pixelAngle * 40) {
      detail = radius / d < pixelAngle * 12 ? Model::Detail::Far : Model::Detail::Plain;
      mesh = meshOf(r, detail);
    }
    bool castsShadow = shadows && r.castShadows() && !mat.transparent && !mat.unlit && onShadowMap(world);
    Instance inst{model, mat.color, mat.textureScale, mat.textureOffset, inverseSquares(s),
                  std::clamp(mat.smoothness, 0.0f, 1.0f)};
    if (castsShadow) {
      casters[r.model() ? meshOf(r, plainer(detail)) : mesh].push_back(inst);
      ++stats.shadowCasters;
    }
    if (d > farthest || (d > 1 && radius / d < pixelAngle * 0.75f) || !frustum.sees(world)) {
      ++stats.culled;
      return;
    }
    BatchKey key{mesh,      mat.texture,   mat.overlayTexture, mat.overlayColor,
                 mat.unlit, mat.smoothness > kGlossFrom, mat.singleLayer};
    if (mat.transparent || mat.color.a < 0.999f) {
      transparent.push_back({key, inst, distance(world.center(), cameraPos), world});
    } else {
      SolidBatch& batch = solid[key];
      batch.add(d, inst);
      batch.world.encapsulate(world);
    }
    ++stats.instances;
  }

  // ---- submit ----

  // Whether any of the box falls on the shadow map (elsewhere the sun is never hidden).
  bool onShadowMap(const Bounds& b) const {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
      glm::vec4 c = lightViewProj * glm::vec4{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                              i & 4 ? b.max.z : b.min.z, 1};
      lo = glm::min(lo, glm::vec3(c));
      hi = glm::max(hi, glm::vec3(c));
    }
    return hi.x > -1 && lo.x < 1 && hi.y > -1 && lo.y < 1 && lo.z < 1;
  }

  // The lit variant for a batch, in use with this frame's uniforms; nullptr
  // (the batch is not drawn) when its program does not build.
  GlProgram* useLit(const BatchKey& key, const Bounds& world, bool seenThrough) {
    unsigned features = (key.texture ? kTexture : 0) | (key.overlay ? kOverlay : 0) | (seenThrough ? kTransparent : 0);
    if (key.unlit) features |= kUnlit;
    else features |= (key.glossy ? kGloss : 0) | (shadows && onShadowMap(world) ? kShadows : 0);
    std::string error;
    LitVariant* v = buildLit(features, error);
    if (!v) {
      if (reported.insert(features).second) std::fprintf(stderr, "trekmoor: %s\n", error.c_str());
      return nullptr;
    }
    GlProgram& p = v->program;
    if (&p != current) p.use(), current = &p;
    if (v->frame != frameNumber) {
      v->frame = frameNumber;
      setFrameUniforms(p);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, key.texture ? textures.get(*key.texture, true).id : textures.white());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, key.overlay ? textures.get(*key.overlay, true).id : textures.white());
    glUniform4f(p.uniform("uOverlayColor"), key.overlayColor.r, key.overlayColor.g, key.overlayColor.b,
                key.overlayColor.a);
    return &p;
  }

  // `first`, `count`: the run of the mesh's indices drawn (count < 0: to the end).
  void drawInstances(const GpuMesh& mesh, const Instance* data, size_t n, GLsizei first = 0, GLsizei count = -1) {
    if (count < 0) count = mesh.count - first;
    if (count <= 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Instance)), data, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)),
                            static_cast<GLsizei>(n));
    ++stats.drawCalls;
    int64_t triangles = static_cast<int64_t>(count / 3) * static_cast<int64_t>(n);
    stats.triangles += triangles;
    unflushed += triangles;
    if (unflushed >= kFlushTriangles) flush();
  }

  void flush() {
    glFlush();
    unflushed = 0;
  }

  // A solid batch; with an overlay, its triangles off the overlay's mask
  // first, by the variant without the overlay.
  void drawSolid(const BatchKey& key, const SolidBatch& batch) {
    const GpuMesh& mesh = *key.mesh;
    GLsizei plain = key.overlay ? mesh.plainCount : 0;
    if (plain > 0) {
      BatchKey without = key;
      without.overlay = nullptr;
      if (useLit(without, batch.world, false)) drawInstances(mesh, batch.instances.data(), batch.instances.size(), 0, plain);
    }
    if (plain < mesh.count && useLit(key, batch.world, false))
      drawInstances(mesh, batch.instances.data(), batch.instances.size(), plain);
  }

  // A run of transparent instances of one batch.
  void drawSeenThrough(const BatchKey& key, const std::vector<Instance>& run) {
    if (key.singleLayer) {
      // Only the nearest surface takes colour: the depth of the whole
      // run first, then its colour passes only where it is that near.
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_TRUE);
      drawInstances(*key.mesh, run.data(), run.size());
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthMask(GL_FALSE);
    }
    drawInstances(*key.mesh, run.data(), run.size());
  }

  void drawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!casters.empty()) {
      depth.use();
      glUniformMatrix4fv(depth.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
      glDisable(GL_CULL_FACE);  // thin and open shapes cast too
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 2.0f);
      for (auto& [mesh, list] : casters) drawInstances(*mesh, list.data(), list.size());
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void drawSky() {
    glm::mat4 inverse = glm::inverse(viewProj);
    sky.use();
    glUniformMatrix4fv(sky.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(sky.uniform("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    setColor(sky.uniform("uTop"), skyTop);
    setColor(sky.uniform("uHorizon"), skyHorizon);
    glUniform3f(sky.uniform("uToSun"), toLight.x, toLight.y, toLight.z);
    setColor(sky.uniform("uSunColor"), lightColor);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    ++stats.drawCalls;
    stats.triangles += kSkyColumns * kSkyRows * 2;
    // The sun's disc is added on top, over a square about it.
    sun.use();
    glUniformMatrix4fv(sun.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(sun.uniform("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    glUniform3f(sun.uniform("uToSun"), toLight.x, toLight.y, toLight.z);
    glUniform1f(sun.uniform("uReach"), kSunReach);
    setColor(sun.uniform("uSunColor"), lightColor);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.triangles += 2;
    glDepthMask(GL_TRUE);
  }

  void setFrameUniforms(GlProgram& p) {
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1f(p.uniform("uShadowStrength"), shadowStrength);
    glUniform3f(p.uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    setColor(p.uniform("uLightColor"), lightColor);
    setColor(p.uniform("uAmbientSky"), ambientSky);
    setColor(p.uniform("uAmbientGround"), ambientGround);
    glUniform3f(p.uniform("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    setColor(p.uniform("uFogColor"), fogColor);
    setColor(p.uniform("uSkyColor"), skyHorizon);
    glUniform2f(p.uniform("uFog"), fog.y > fog.x ? fog.x : 0, fog.y > fog.x ? 1 / (fog.y - fog.x) : 0);
  }

  void drawSprites(const std::vector<SpriteVertex>& verts, bool additive) {
    if (verts.empty()) return;
    sprite.use();
    glUniformMatrix4fv(sprite.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(sprite.uniform("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    setColor(sprite.uniform("uFogColor"), fogColor);
    glUniform2f(sprite.uniform("uFog"), fog.x, fog.y);
    glUniform1i(sprite.uniform("uAdditive"), additive);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(verts.size() / 3);
  }

  // What the UI covers takes the nearest depth, so nothing of the view is shaded there.
  void drawCover(const ScreenCover& screen) {
    if (screen.rects().empty()) return;
    cover.use();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    auto w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    // A view scaled up blends each window pixel from the view's pixels about
    // it: those under the rectangle's edge would bring its stale colour out
    // from under the UI, so a scaled view keeps two of its pixels clear.
    float margin = width == windowWidth ? 0 : 2 * w / static_cast<float>(width);
    for (const ScreenCover::Rect& r : screen.rects()) {
      float x0 = static_cast<float>(r.x0) + margin, x1 = static_cast<float>(r.x1) - margin;
      float y0 = static_cast<float>(r.y0) + margin, y1 = static_cast<float>(r.y1) - margin;
      if (x1 <= x0 || y1 <= y0) continue;
      glUniform4f(cover.uniform("uRect"), 2 * x0 / w - 1, 1 - 2 * y1 / h, 2 * x1 / w - 1, 1 - 2 * y0 / h);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      ++stats.drawCalls;
      stats.triangles += 2;
    }
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  void submit(const ScreenCover& screen) {
    if (!haveCamera) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, windowWidth, windowHeight);
      glClearColor(background.r, background.g, background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return;
    }
    if (shadows) drawShadowMap();
    bool scaled = bindViewTarget();
    glViewport(0, 0, width, height);
    // The sky is drawn wherever nothing else is, so under it only depth needs clearing.
    bool skyCovers = clear == Camera::Clear::Sky;
    glClearColor(background.r, background.g, background.b, 1);
    glClear(skyCovers ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    drawCover(screen);
    ++frameNumber;
    current = nullptr;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    for (auto& [key, batch] : solidOrder) drawSolid(*key, *batch);
    flush();
    // The sky goes behind what is drawn, only where nothing is; then the
    // lit program again for what is seen through.
    if (clear == Camera::Clear::Sky) {
      drawSky();
      current = nullptr;
    }
    // Transparent surfaces, far to near, both sides, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (size_t i = 0; i < transparent.size();) {
      size_t j = i;
      std::vector<Instance> run;
      Bounds world;
      while (j < transparent.size() && !(transparent[j].key < transparent[i].key) &&
             !(transparent[i].key < transparent[j].key)) {
        world.encapsulate(transparent[j].world);
        run.push_back(transparent[j++].instance);
      }
      if (useLit(transparent[i].key, world, true)) drawSeenThrough(transparent[i].key, run);
      i = j;
    }
    drawSprites(blendedSprites, false);
    drawSprites(glowingSprites, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    if (scaled) {
      presentView();
      glViewport(0, 0, windowWidth, windowHeight);
    }
  }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(const std::string& contentRoot, std::string& error) {
  auto impl = std::make_unique<Impl>(contentRoot);
  if (!impl->build(error)) return nullptr;
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

void GlRenderer::prepare(Scene& scene, int width, int height, float gameDelta) {
  impl_->prepare(scene, width, height, gameDelta);
}

void GlRenderer::submit(const ScreenCover& cover) { impl_->submit(cover); }

Picture GlRenderer::capture(int width, int height) const {
  Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  // GL rows start at the bottom; pictures start at the top.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &p.rgba[static_cast<size_t>(y) * row];
    uint8_t* b = &p.rgba[static_cast<size_t>(height - 1 - y) * row];
    std::copy(a, a + row, tmp.begin());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
  return p;
}

void GlRenderer::setDetail(Detail detail) { impl_->setDetail(detail); }
GlRenderer::Detail GlRenderer::detail() const { return impl_->viewDetail; }

bool GlRenderer::softwareDriver() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* software : {"llvmpipe", "softpipe", "software", "swrast", "swr "})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

TextureCache& GlRenderer::textures() { return impl_->textures; }
const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }

}  // namespace engine
