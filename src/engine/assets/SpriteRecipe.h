#pragma once
// How a sprite of the manifest (content/assets/sprites*.json) becomes a
// picture. Pictures are made by the window only; headless runs just check
// that the recipe reads. An entry is one of:
//
//   {"color": "#f0a020"}                     a plain colour (tinted further by the widget)
//   {"file": "art/logo.png"}                 a PNG under the content folder
//   {"size": [128, 128], "border": 24,       a generated picture; border: pixels at each edge
//    "layers": [LAYER, ...]}                 that keep their size when a UI image stretches it
//
// Layers paint in order, in pixels from the top-left. Shapes:
//   {"rect": [x, y, w, h], "radius": r}      (no shape at all: the whole picture)
//   {"circle": [cx, cy], "radius": r}
//   {"ellipse": [cx, cy], "radii": [rx, ry]}
//   {"polygon": [x0, y0, x1, y1, ...]}
//   {"line": [x0, y0, x1, y1, ...], "width": w}            round ends
//   {"star": [cx, cy], "radius": r, "inner": r2, "points": 5, "rotation": deg}
//   {"ring": [cx, cy], "radius": r, "width": w, "arc": [from, to]}   arc: degrees clockwise
//                                            from the top, round ends (none: the whole ring)
//   {"text": "$", "at": [cx, cy], "fontSize": px, "bold": true}   centred on `at`
// each with "fill" (a colour, or {"linear": [c0, c1, ...], "angle": deg} with
// 90 = top to bottom, or {"radial": [inner, ..., outer]}), "stroke" (a colour)
// and "strokeWidth", "shadow" ({"offset": [dx, dy], "blur": px, "color": c}),
// "opacity" (0..1). Textures that tile (for 3D surfaces) fill the picture:
//   {"noise": ["#c0d890", "#6a8a40", ...], "scale": 8, "octaves": 4, "seed": 1}
//   {"stripes": [c0, c1], "width": px, "angle": deg}
//   {"checker": [c0, c1], "cells": n}
// with "opacity" too. Noise repeats across the picture's edges.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Picture.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

class SpriteRecipe {
 public:
  // Reads an entry; false with `error` naming the layer and key at fault.
  static bool parse(const Value& entry, SpriteRecipe& out, std::string& error);

  // The picture, with text in the given fonts (no text without them).
  Picture rasterize(const std::string& regularFont, const std::string& boldFont) const;

  int width() const { return width_; }
  int height() const { return height_; }
  float border() const { return border_; }
  const std::string& file() const { return file_; }  // a PNG to read instead, relative to the content folder

  struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    std::vector<Color> colors{Color::white()};
    float angle = 90;
  };
  struct Layer {
    enum class Kind { Rect, Circle, Ellipse, Polygon, Line, Star, Ring, Text, Noise, Stripes, Checker } kind = Kind::Rect;
    std::vector<float> numbers;  // rect, centre, points: as written
    float radius = 0, inner = 0, width = 0, rotation = 0;
    Vec2 radii{};
    int points = 5;
    std::vector<float> arc;  // ring: from, to (degrees clockwise from the top)
    std::string text;
    float fontSize = 32;
    bool bold = true;
    bool hasFill = false;
    Paint fill;
    bool hasStroke = false;
    Color stroke{};
    float strokeWidth = 2;
    bool hasShadow = false;
    Vec2 shadowOffset{0, 3};
    float shadowBlur = 3;
    Color shadowColor{0, 0, 0, 0.45f};
    float opacity = 1;
    std::vector<Color> colors;  // noise, stripes, checker
    float scale = 8;
    int octaves = 4;
    int seed = 1;
  };
  const std::vector<Layer>& layers() const { return layers_; }

 private:
  int width_ = 8;
  int height_ = 8;
  float border_ = 0;
  std::string file_;
  std::vector<Layer> layers_;
};

}  // namespace engine
