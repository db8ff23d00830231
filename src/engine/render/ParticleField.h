#pragma once
// The moving parts the renderer keeps for itself: the particles of every
// ParticleSystem and the points of every TrailRenderer. They advance with game
// time (so a paused game freezes them) and vanish with their component.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

// One corner-ready quad or ribbon piece for the sprite shader.
struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
  float shape;
};

class ParticleField {
 public:
  // Advances the systems and trails seen this frame by `dt` game seconds;
  // forgets those not seen (inactive or gone).
  void step(const std::vector<ParticleSystem*>& systems, const std::vector<TrailRenderer*>& trails, double now,
            float dt);
  // Quads facing the camera (right and up axes), split into blended and glowing ones.
  void build(Vec3 cameraRight, Vec3 cameraUp, std::vector<SpriteVertex>& blended,
             std::vector<SpriteVertex>& glowing) const;
  size_t particleCount() const;

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, life, size, angle, spin;
    Color color;
  };
  struct Emitter {
    std::weak_ptr<const void> alive;
    int effect = 0;
    uint64_t seen = 0;
    double carry = 0;
    uint32_t random = 1;
    std::vector<Particle> particles;
    bool touched = false;
  };
  struct TrailPoint {
    Vec3 position;
    double time;
  };
  struct Trail {
    std::weak_ptr<const void> alive;
    std::vector<TrailPoint> points;
    uint64_t clears = 0;
    float life = 1, width = 0.3f;
    Color color;
    bool touched = false;
  };

  void spawn(const ParticleSystem& s, Emitter& e, int count);

  std::map<uint64_t, Emitter> emitters_;  // by component id
  std::map<uint64_t, Trail> trails_;
  double now_ = 0;
};

}  // namespace engine
