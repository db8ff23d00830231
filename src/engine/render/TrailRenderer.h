#pragma once
// A ribbon left behind a moving object (tyre tracks, a trail of light). The
// window's renderer keeps the trail's points; each fades out over `time`
// seconds of game time.
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
  TREKMOOR_REFLECT(TrailRenderer)
 public:
  Kind kind() const override { return Kind::Trail; }
  // Only the object's own point: the ribbon behind it is the renderer's.
  Bounds worldBounds() const override;
  void Clear() { ++clears_; }

  float time() const { return time_; }
  float width() const { return width_; }
  Color color() const { return color_; }
  bool emitting() const { return emitting_; }
  void setEmitting(bool on) { emitting_ = on; }
  float minDistance() const { return minDistance_; }
  uint64_t clears() const { return clears_; }  // the renderer drops its points when this changes

 private:
  float time_ = 1.5f;
  float width_ = 0.35f;
  Color color_{0.15f, 0.12f, 0.1f, 0.55f};
  bool emitting_ = true;
  float minDistance_ = 0.2f;
  uint64_t clears_ = 0;
};

}  // namespace engine
