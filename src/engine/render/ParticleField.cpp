/*
 * Simulates particles and trail points on the CPU and turns them into triangles. step has to run
 * before build: it finds each component's kept state by id, moves, removes and spawns, and stores
 * the time, effect and trail look that build reads. build changes no state, so it can run again
 * for another camera. Each emitter has its own random state, which the helpers below advance with
 * every draw.
 */
#include "engine/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

// Xorshift: a state of zero would stay zero for good, so callers must start from a nonzero one.
// The low 24 bits are divided by their largest value, so both 0 and 1 can come out.
float unit(uint32_t& s) {  // 0..1
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s & 0xffffff) / 16777215.0f;
}

// How each effect moves and looks.
struct Look {
  float gravity;  // m/s^2 along world y
  float drag;     // fraction of speed lost per second
  float shape;    // the sprite shader's shape
  bool glowing;   // added onto what is behind
  float grow;     // size at the end of life, as a multiple
};
Look lookOf(ParticleSystem::Effect e) {
  switch (e) {
    case ParticleSystem::Effect::Confetti: return {-2.6f, 1.6f, 0, false, 1.0f};
    case ParticleSystem::Effect::Mud: return {-9.8f, 0.4f, 1, false, 1.2f};
    case ParticleSystem::Effect::Sparkle: return {0.6f, 2.0f, 2, true, 0.4f};
    case ParticleSystem::Effect::Burst: return {0.0f, 2.8f, 3, true, 2.2f};
  }
  return {};
}

Color paletteColor(ParticleSystem::Effect e, uint32_t& random) {
  static const Color confetti[] = {{0.96f, 0.26f, 0.3f, 1}, {0.99f, 0.78f, 0.18f, 1}, {0.22f, 0.72f, 0.98f, 1},
                                   {0.36f, 0.86f, 0.4f, 1}, {0.8f, 0.42f, 0.96f, 1},  {1.0f, 0.56f, 0.2f, 1}};
  float t = unit(random);
  switch (e) {
    // The factor stays just under 6 because t can be exactly 1: that gives index 5, the last
    // colour, where a factor of 6 would read past the end.
    case ParticleSystem::Effect::Confetti: return confetti[static_cast<int>(t * 5.999f)];
    case ParticleSystem::Effect::Mud: return {0.3f + 0.1f * t, 0.22f + 0.06f * t, 0.13f + 0.04f * t, 0.95f};
    case ParticleSystem::Effect::Sparkle: return {1.0f, 0.9f + 0.1f * t, 0.55f + 0.4f * t, 1};
    case ParticleSystem::Effect::Burst: return {0.55f + 0.3f * t, 0.95f, 1.0f, 0.9f};
  }
  return Color::white();
}

// A direction within `spread` degrees of `axis`.
Vec3 coneDirection(Vec3 axis, float spread, uint32_t& random) {
  Vec3 a = normalize(axis);
  // Near the vertical, the cross product with up shrinks towards zero and gives no usable side, so
  // the x axis stands in.
  Vec3 side = std::fabs(a.y) < 0.9f ? normalize(cross(a, Vec3::up())) : Vec3::right();
  Vec3 other = cross(a, side);
  float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDegToRad);
  // Drawing z evenly between cosMax and 1 spreads directions evenly over the cap instead of
  // crowding them at the axis. A spread of 180 gives cosMax -1, so z covers -1 to 1, the whole
  // sphere.
  float z = 1 - unit(random) * (1 - cosMax);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  float phi = unit(random) * 2 * kPi;
  return a * z + side * (r * std::cos(phi)) + other * (r * std::sin(phi));
}

}  // namespace

// Adds up to `count` particles at the object's present place; an emitter holding 4000 takes no
// more, and the rest of the request is lost.
void ParticleField::spawn(const ParticleSystem& s, Emitter& e, int count) {
  const Transform& t = s.transform();
  Vec3 origin = t.position(), up = t.up();
  Color tint = s.color();
  bool ownColors = tint == Color::white();
  for (int i = 0; i < count && e.particles.size() < 4000; ++i) {
    Particle p;
    // The cube root fills the ball evenly: half of the points land beyond 0.79 of the radius,
    // where half of the volume is. Without it they would bunch at the centre.
    Vec3 offset = coneDirection(Vec3::up(), 180, e.random) * (s.radius() * std::cbrt(unit(e.random)));
    p.position = origin + offset;
    float speed = s.speed() * (0.6f + 0.8f * unit(e.random));
    p.velocity = coneDirection(up, s.spread(), e.random) * speed;
    p.life = s.lifetime() * (0.7f + 0.6f * unit(e.random));
    p.age = 0;
    p.size = s.size() * (0.7f + 0.6f * unit(e.random));
    p.angle = unit(e.random) * 2 * kPi;
    p.spin = (unit(e.random) - 0.5f) * 12;
    p.color = ownColors ? paletteColor(s.effect(), e.random) : tint;
    e.particles.push_back(p);
  }
}

void ParticleField::step(const std::vector<ParticleSystem*>& systems, const std::vector<TrailRenderer*>& trails,
                         double now, float dt) {
  now_ = now;
  // Mark and sweep: entries still unmarked after the loop belong to components not passed in, and
  // are erased.
  for (auto& [id, e] : emitters_) e.touched = false;
  for (ParticleSystem* s : systems) {
    Emitter& e = emitters_[s->id()];
    // A new map entry holds an empty weak_ptr, which counts as expired, so an emitter seen for the
    // first time is set up here.
    if (e.alive.expired() && e.particles.empty()) {
      e = Emitter{};
      e.alive = s->lifeToken();
      // Multiplying spreads neighbouring ids apart, and the set low bit keeps the xorshift state
      // from being zero.
      e.random = static_cast<uint32_t>(s->id() * 2654435761U) | 1U;
    }
    e.touched = true;
    e.effect = static_cast<int>(s->effect());
    Look look = lookOf(s->effect());
    for (Particle& p : e.particles) {
      p.velocity.y += look.gravity * dt;
      // The floor at 0 stops a long step from reversing the motion: with a drag of 2.8, any dt
      // above about 0.36 would make the factor negative.
      p.velocity *= std::max(0.0f, 1 - look.drag * dt);
      if (s->effect() == ParticleSystem::Effect::Confetti)  // paper flutters sideways as it falls
        p.velocity.x += std::sin(p.angle * 3 + p.age * 5) * 2.5f * dt;
      p.position += p.velocity * dt;
      p.age += dt;
      p.angle += p.spin * dt;
    }
    // The dead go before the spawning below, which frees their places under the limit of 4000.
    std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.life; });
    uint64_t requested = s->requestedBursts();
    // At most 1000 burst particles come from one step, and the excess is not made up later, since
    // seen catches up fully: a jump of 1500 spawns 1000.
    if (requested > e.seen) spawn(*s, e, static_cast<int>(std::min<uint64_t>(requested - e.seen, 1000)));
    e.seen = requested;
    if (s->emittingAt(now)) {
      // The fraction carries over, so low rates still emit: at rate 10 and dt 0.03 the carry goes
      // 0.3, 0.6, 0.9, 1.2, then one particle spawns and 0.2 stays.
      e.carry += static_cast<double>(s->rate()) * dt;
      auto n = static_cast<int>(e.carry);
      e.carry -= n;
      spawn(*s, e, n);
    }
  }
  std::erase_if(emitters_, [](const auto& kv) { return !kv.second.touched; });

  for (auto& [id, t] : trails_) t.touched = false;
  for (TrailRenderer* r : trails) {
    Trail& t = trails_[r->id()];
    if (t.alive.expired()) {
      t = Trail{};
      t.alive = r->lifeToken();
      // Starts from the current count, so clears made before the trail was first seen are not
      // taken as new.
      t.clears = r->clears();
    }
    t.touched = true;
    // The minimum keeps the division by life in build away from zero.
    t.life = std::max(0.05f, r->time());
    t.width = r->width();
    t.color = r->color();
    if (r->clears() != t.clears) t.points.clear(), t.clears = r->clears();
    std::erase_if(t.points, [&](const TrailPoint& p) { return now - p.time > t.life; });
    if (r->emitting()) {
      Vec3 p = r->transform().position();
      // A point is added only after enough movement: at minDistance 0.2 and 0.08 a step, the third
      // step adds one. Until then the last point keeps its position and only its time is renewed,
      // so it does not fade under a resting object.
      if (t.points.empty() || distance(t.points.back().position, p) >= r->minDistance()) t.points.push_back({p, now});
      else t.points.back().time = now;  // the newest point follows the object
    }
  }
  std::erase_if(trails_, [](const auto& kv) { return !kv.second.touched; });
}

void ParticleField::build(Vec3 right, Vec3 up, std::vector<SpriteVertex>& blended,
                          std::vector<SpriteVertex>& glowing) const {
  auto quad = [](std::vector<SpriteVertex>& out, Vec3 c, Vec3 ax, Vec3 ay, Color col, float shape) {
    // The axes are half extents, so a size of 0.2 draws a quad 0.4 wide.
    SpriteVertex v[4] = {{c - ax - ay, {0, 0}, col, shape}, {c + ax - ay, {1, 0}, col, shape},
                         {c + ax + ay, {1, 1}, col, shape}, {c - ax + ay, {0, 1}, col, shape}};
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  };
  for (const auto& [id, e] : emitters_) {
    Look look = lookOf(static_cast<ParticleSystem::Effect>(e.effect));
    std::vector<SpriteVertex>& out = look.glowing ? glowing : blended;
    for (const Particle& p : e.particles) {
      float t = p.age / p.life;
      float size = p.size * (1 + (look.grow - 1) * t);
      Color c = p.color;
      // Full alpha until 70% of the life, then linear to zero: at t = 0.85 half is left.
      c.a *= t > 0.7f ? (1 - t) / 0.3f : 1.0f;  // fade out at the end
      if (e.effect == static_cast<int>(ParticleSystem::Effect::Sparkle)) size *= 0.7f + 0.3f * std::sin(p.age * 18 + p.angle);
      float ca = std::cos(p.angle), sa = std::sin(p.angle);
      // Turns both axes by the particle's angle within the camera's plane, so the quad spins but
      // still faces the viewer.
      Vec3 ax = (right * ca + up * sa) * size, ay = (up * ca - right * sa) * size;
      if (e.effect == static_cast<int>(ParticleSystem::Effect::Confetti))
        ay = ay * (0.45f + 0.4f * std::fabs(std::sin(p.age * 7 + p.angle)));  // paper turning over
      quad(out, p.position, ax, ay, c, look.shape);
    }
  }
  for (const auto& entry : trails_) {
    const auto& t = entry.second;  // a plain name: lambdas below capture it
    // Each piece joins two neighbouring points, so a trail of one point draws nothing.
    for (size_t i = 1; i < t.points.size(); ++i) {
      const TrailPoint &a = t.points[i - 1], &b = t.points[i];
      Vec3 along = b.position - a.position;
      Vec3 side = normalize(cross(along, Vec3::up())) * (t.width * 0.5f);
      // Skips pieces without a usable width, such as when the trail's width is 0.
      if (length(side) < 1e-6f) continue;
      auto fade = [&](const TrailPoint& p) {
        Color c = t.color;
        // Uses the time stored by the last step: a point 0.5 s old in a 1.5 s trail keeps two
        // thirds of its alpha. Neighbouring pieces share a point and so its alpha, which keeps the
        // fade continuous.
        c.a *= std::clamp(1.0f - static_cast<float>((now_ - p.time) / t.life), 0.0f, 1.0f);
        return c;
      };
      Color ca = fade(a), cb = fade(b);
      Vec3 lift{0, 0.03f, 0};  // just above the ground it marks
      SpriteVertex v[4] = {{a.position - side + lift, {0, 0}, ca, 4}, {a.position + side + lift, {0, 1}, ca, 4},
                           {b.position + side + lift, {1, 1}, cb, 4}, {b.position - side + lift, {1, 0}, cb, 4}};
      blended.insert(blended.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
  }
}

size_t ParticleField::particleCount() const {
  size_t n = 0;
  for (const auto& [id, e] : emitters_) n += e.particles.size();
  return n;
}

}  // namespace engine
