#pragma once
// The UI widgets the game reads and writes. They own their state and
// hit-testing; drawing them is the renderer's business.
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Root of a UI tree; canvases with a higher order draw (and take clicks) on top.
class Canvas : public Component {
  TREKMOOR_REFLECT(Canvas)
 public:
  int32_t order = 0;
  // Off for strips that sit over the screens (a banner): the keys and the pad
  // pass them by and work the screen below.
  bool takesFocus = true;
};

// Something drawn in a UI box, which may catch the pointer.
class Graphic : public Component {
  TREKMOOR_REFLECT(Graphic)
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

class Image : public Graphic {
  TREKMOOR_REFLECT(Image)
 public:
  enum class Fill { None, Horizontal, Vertical, Radial };

  Sprite* sprite() const { return sprite_; }
  void setSprite(Sprite* s) { sprite_ = s; }
  // The shown fraction, kept within 0..1 like any filled image.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);
  Fill fillMethod() const { return fill_; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }

 private:
  Sprite* sprite_ = nullptr;
  Fill fill_ = Fill::None;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

class Text : public Graphic {
  TREKMOOR_REFLECT(Text)
 public:
  enum class Align { Left, Center, Right };
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size; }
  Align align() const { return align_; }
  void setAlign(Align a) { align_ = a; }
  bool bold() const { return bold_; }
  void setBold(bool bold) { bold_ = bold; }

 private:
  std::string text_;
  float fontSize_ = 36;
  Align align_ = Align::Center;
  bool bold_ = false;
};

class Button : public Component {
  TREKMOOR_REFLECT(Button)
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // The image showing the button (its target graphic, else the own Image).
  Image* image() const;
  // A press released on the button: runs the bound handlers in order.
  void click();
  const std::vector<HandlerBinding>& onClick() const { return onClick_; }
  // For UI built in code (overlays of platform services).
  void addOnClick(HandlerBinding binding) { onClick_.push_back(binding); }

  // Looks, for the renderer.
  Sprite* pressedSprite() const { return pressedSprite_; }
  Sprite* disabledSprite() const { return disabledSprite_; }
  bool pressed() const { return pressed_; }
  void setPressed(bool p) { pressed_ = p; }

 private:
  bool interactable_ = true;
  Image* targetGraphic_ = nullptr;
  std::vector<HandlerBinding> onClick_;
  Sprite* pressedSprite_ = nullptr;
  Sprite* disabledSprite_ = nullptr;
  bool pressed_ = false;
};

class Slider : public Component {
  TREKMOOR_REFLECT(Slider)
 public:
  float value() const { return value_; }
  void setValue(float v);  // kept within min..max
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }
  Image* fill() const { return fill_; }
  void onEnable() override { setValue(value_); }

 private:
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  Image* fill_ = nullptr;  // filled image that shows the value, if any
};

// Components that follow the pointer themselves (on-screen sticks, wheels).
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual void pointerDown(Vec2 position) = 0;
  virtual void pointerDrag(Vec2 position) = 0;
  virtual void pointerUp(Vec2 position) = 0;
};

}  // namespace engine
