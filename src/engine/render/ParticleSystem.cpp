/*
 * Keeps an effect's settings and its requests without making particles. Bursts add to a running
 * total that the reader compares with its last value, while continuous emission is a yes or no
 * computed from the start time.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Clock.h"

TREKMOOR_REGISTER(engine::ParticleSystem, "ParticleSystem", t) {
  using P = engine::ParticleSystem;
  t.base<engine::Renderer>();
  t.enumField("effect", &P::effect_, {"Confetti", "Mud", "Sparkle", "Burst"});
  t.field("emitting", &P::emitting_);
  t.field("rate", &P::rate_);
  t.field("burst", &P::burst_);
  t.field("duration", &P::duration_);
  t.field("lifetime", &P::lifetime_);
  t.field("speed", &P::speed_);
  t.field("size", &P::size_);
  t.field("spread", &P::spread_);
  t.field("radius", &P::radius_);
  t.field("color", &P::color_);
  t.handler("Play", &P::Play);
  t.handler("Stop", &P::Stop);
  t.handler("Emit", &P::Emit);
}

namespace engine {

void ParticleSystem::onEnable() {
  started_ = Time::time();
  if (burst_ > 0) requested_ += static_cast<uint64_t>(burst_);
}

// Goes through onEnable even when already emitting, so the duration starts over and the burst is
// asked for again.
void ParticleSystem::Play() {
  emitting_ = true;
  onEnable();
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Emit(int32_t count) {
  // A negative count cast to unsigned would become a huge request, so only positive ones pass.
  if (count > 0) requested_ += static_cast<uint64_t>(count);
}

bool ParticleSystem::emittingAt(double now) const {
  // The end is exclusive: started at 5 with duration 2, it is false from 7 on.
  return emitting_ && rate_ > 0 && isActiveAndEnabled() && (duration_ <= 0 || now - started_ < duration_);
}

Bounds ParticleSystem::worldBounds() const {
  // Far enough for a particle thrown at full speed for its whole life.
  float reach = radius_ + size_ + speed_ * lifetime_;
  Vec3 c = transform().position();
  Bounds b;
  b.encapsulate(c - Vec3{reach, reach, reach});
  b.encapsulate(c + Vec3{reach, reach, reach});
  return b;
}

}  // namespace engine
