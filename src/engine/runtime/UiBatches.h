#pragma once
// Draw commands gathered into fewer draws. A command joins the last earlier
// draw of the same texture and clip when nothing drawn between them touches
// its pixels: each pixel then still takes the same blends in the same
// order, and a software driver pays its fixed cost per draw fewer times (a
// HUD alternates pictures, icons and text, box after box).
#include <cstdint>
#include <vector>

namespace engine {

class UiBatches {
 public:
  struct Box {
    float x0, y0, x1, y1;
    bool touches(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  // What a draw needs to be the same: texture, clip and vertex offset.
  struct Key {
    uintptr_t texture;
    Box clip;
    unsigned vertexOffset;
    bool operator==(const Key& o) const {
      return texture == o.texture && vertexOffset == o.vertexOffset && clip.x0 == o.clip.x0 && clip.y0 == o.clip.y0 &&
             clip.x1 == o.clip.x1 && clip.y1 == o.clip.y1;
    }
  };
  // A run of indices.
  struct Span {
    unsigned offset, count;
  };
  struct Draw {
    Key key;
    Box reach;  // every pixel its commands may touch
    std::vector<Span> spans;
  };

  // Adds the next command; `reach` bounds the pixels it may touch.
  void add(const Key& key, const Box& reach, Span indices);
  const std::vector<Draw>& draws() const { return draws_; }
  void clear() { draws_.clear(); }

 private:
  std::vector<Draw> draws_;
};

}  // namespace engine
