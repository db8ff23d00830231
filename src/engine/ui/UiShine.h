#pragma once
// A light sweeping across a UI object, drawn by the window's renderer over the
// object's graphics. Components of higher layers (a shine effect) implement it.
namespace engine {

class UiShine {
 public:
  virtual ~UiShine() = default;
  // Whether a sweep is showing now.
  virtual bool shineVisible() const = 0;
  // Where the band's middle is: 0 at the object's left edge, 1 at its right.
  virtual float shinePosition() const = 0;
};

}  // namespace engine
