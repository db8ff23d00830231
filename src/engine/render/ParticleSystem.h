#pragma once
// A particle effect at its object: confetti (a coloured rain of paper),
// mud (brown clods thrown back and falling), sparkle (twinkling glints that
// rise, around a coin) and burst (a ring of light flying out, at a checkpoint).
//
// It emits `rate` particles a second while emitting and active (for
// `duration` seconds after each enabling or Play, or for as long as it is
// active when duration is 0), plus `burst` particles at each enabling and
// each Play. Particles fly out within `spread` degrees of the object's up
// axis. Only the window's renderer simulates them; headless runs keep the
// requests and nothing else.
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
  TREKMOOR_REFLECT(ParticleSystem)
 public:
  enum class Effect { Confetti, Mud, Sparkle, Burst };

  Kind kind() const override { return Kind::Particles; }
  Bounds worldBounds() const override;

  void onEnable() override;
  void Play();
  void Stop();
  void Emit(int32_t count);

  Effect effect() const { return effect_; }
  bool emitting() const { return emitting_; }
  void setEmitting(bool on) { emitting_ = on; }
  float rate() const { return rate_; }
  void setRate(float r) { rate_ = r < 0 ? 0 : r; }
  // True while continuous emission runs at game time `now`.
  bool emittingAt(double now) const;
  // Every particle asked for at once so far (bursts and Emit); the renderer
  // spawns the difference since it last looked.
  uint64_t requestedBursts() const { return requested_; }

  float lifetime() const { return lifetime_; }
  float speed() const { return speed_; }
  float size() const { return size_; }
  float spread() const { return spread_; }
  float radius() const { return radius_; }
  Color color() const { return color_; }  // white: the effect's own colours

 private:
  Effect effect_ = Effect::Sparkle;
  bool emitting_ = true;
  float rate_ = 10;
  int32_t burst_ = 0;
  float duration_ = 0;
  float lifetime_ = 1.2f;
  float speed_ = 3;
  float size_ = 0.2f;
  float spread_ = 30;
  float radius_ = 0.2f;
  Color color_ = Color::white();
  double started_ = 0;
  uint64_t requested_ = 0;
};

}  // namespace engine
