/*
 * Describes four box colliders round a ground's rectangle as scene data, under one parent named
 * Edge; no live object is created here. Each wall stands outside the rectangle, its inner face on
 * the edge.
 */
#include "game/course/CourseEdges.h"

namespace game {

using engine::Value;

engine::Value CourseEdges::walls(engine::Vec3 corner, engine::Vec2 size, float low, float high) {
  float x = size.x, z = size.y, t = kWallThickness;
  float bottom = low - 10, top = high + kWallHeight;
  auto wall = [&](const char* name, float cx, float cz, float sx, float sz) {
    return Value::Object{
        {"name", name},
        {"position", Value::Array{corner.x + cx, (bottom + top) / 2, corner.z + cz}},
        {"components", Value::Array{Value::Object{{"type", "BoxCollider"}, {"size", Value::Array{sx, top - bottom, sz}}}}}};
  };
  // South and North are longer by 2 * t, so they close the corners that West and East, just z
  // long, leave open.
  return Value::Object{{"name", "Edge"},
                       {"children", Value::Array{wall("South", x / 2, -t / 2, x + 2 * t, t),
                                                 wall("North", x / 2, z + t / 2, x + 2 * t, t),
                                                 wall("West", -t / 2, z / 2, t, z), wall("East", x + t / 2, z / 2, t, z)}}};
}

}  // namespace game
