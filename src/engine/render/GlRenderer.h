#pragma once
// Draws a scene's 3D view with OpenGL 3.3: the sky, every active mesh
// renderer (instanced by mesh and material, culled to the view and by
// distance), the sun's shadow, fog, transparent surfaces after solid ones,
// particles and trails, at full resolution or lighter (Detail). It only
// reads the scene.
//
// A frame is two steps, so their costs can be told apart: prepare (the CPU
// side: what to draw, in which batches) and submit (the GL calls).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/SpriteRecipe.h"
#include "engine/render/ScreenCover.h"

namespace engine {

class Scene;
class TextureCache;

class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int64_t triangles = 0;  // drawn in the frame, the shadow map's included
    int instances = 0;  // mesh instances drawn in the view
    int culled = 0;     // mesh renderers left out (outside the view, too far or too small)
    int shadowCasters = 0;
    size_t particles = 0;
  };

  // Needs a current GL 3.3 context; nullptr with `error` when a shader fails.
  static std::unique_ptr<GlRenderer> create(const std::string& contentRoot, std::string& error);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // `gameDelta`: game seconds since the previous prepare (moves particles).
  void prepare(Scene& scene, int width, int height, float gameDelta);
  // `cover`: what the UI will paint opaque over the view, left unshaded.
  void submit(const ScreenCover& cover = {});

  // How much pixel work the 3D view takes. Light draws it at two thirds of
  // the window's width and height, scaled up under the UI (which stays sharp),
  // with the sun's shadow over half the reach at the same sharpness: for GL
  // drivers that shade every pixel on the CPU.
  enum class Detail { Full, Light };
  void setDetail(Detail detail);
  Detail detail() const;
  // Whether the GL driver is a software one (its pixels shaded on the CPU).
  bool softwareDriver() const;

  // The picture of the back buffer (call after drawing, before the swap).
  Picture capture(int width, int height) const;

  TextureCache& textures();
  const Stats& stats() const;

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
