/*
 * Builds, blends and takes apart rotations held as quaternions, and grows bounding boxes. euler()
 * composes three angleAxis() turns and eulerAngles() undoes them, so the axis order must change in
 * both together. lookRotation() and slerp() end in normalized(), which removes the rounding drift
 * in length.
 */
#include "engine/core/Math.h"

namespace engine {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = normalize(axis);
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = normalize(forward);
  if (length(f) < 1e-6f) return identity();
  Vec3 r = cross(up, f);
  if (length(r) < 1e-6f) r = cross(Vec3::forward(), f);  // looking straight up or down
  r = normalize(r);
  Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // The branches pick a large component to divide by, so s stays away from zero. Looking along -z
  // gives trace -1 and m11 = 1, so the third branch has s = 4 and yields (0, 1, 0, 0), a half turn
  // about y.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b takes the shorter way round.
  if (c < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  float ka, kb;
  // Here th is under about 1.8 degrees and sin(th) nears zero, so a straight blend stands in.
  if (c > 0.9995f) {
    ka = 1 - t;
    kb = t;
  } else {
    float th = std::acos(c);
    float s = std::sin(th);
    ka = std::sin((1 - t) * th) / s;
    kb = std::sin(t * th) / s;
  }
  return Quat{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb}.normalized();
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): q = qy * qx * qz.
  Quat q = normalized();
  float sinX = 2 * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // With x at 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y takes
  // the whole turn.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(kPi / 2, sinX);
    ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float r) {
    float d = std::fmod(r * kRadToDeg, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

float angleBetween(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the min below keeps rounding above 1 from
  // turning acos into NaN. Both inputs must have unit length.
  float c = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(c, 1.0f)) * kRadToDeg;
}

void Bounds::encapsulate(const Bounds& o) {
  if (o.empty) return;
  // A box that starts empty holds zeros, so they are replaced, not merged; merging would draw the
  // origin in.
  if (empty) {
    *this = o;
    return;
  }
  min = minOf(min, o.min);
  max = maxOf(max, o.max);
}

void Bounds::encapsulate(Vec3 p) {
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = minOf(min, p);
  max = maxOf(max, p);
}

}  // namespace engine
