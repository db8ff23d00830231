/*
 * Describes the widgets' fields to reflection and holds the methods that do more than store a
 * value. The fields are bound to the members themselves, not to the setters, so Slider calls
 * setValue from onEnable to clamp its value and bring its fill into line.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

TREKMOOR_REGISTER(engine::Canvas, "Canvas", t) {
  t.FIELD(order);
  t.FIELD(takesFocus);
}

TREKMOOR_REGISTER(engine::Graphic, "Graphic", t) {
  t.FIELD(color);
  t.FIELD(raycastTarget);
}

TREKMOOR_REGISTER(engine::Image, "Image", t) {
  t.base<engine::Graphic>();
  t.field("sprite", &engine::Image::sprite_);
  // The names stand in the order of Image::Fill, so reordering one means reordering the other.
  t.enumField("fillMethod", &engine::Image::fill_, {"None", "Horizontal", "Vertical", "Radial"});
  t.field("fillAmount", &engine::Image::fillAmount_);
  t.field("preserveAspect", &engine::Image::preserveAspect_);
}

TREKMOOR_REGISTER(engine::Text, "Text", t) {
  t.base<engine::Graphic>();
  t.field("text", &engine::Text::text_);
  t.field("fontSize", &engine::Text::fontSize_);
  t.enumField("align", &engine::Text::align_, {"Left", "Center", "Right"});
  t.field("bold", &engine::Text::bold_);
}

TREKMOOR_REGISTER(engine::Button, "Button", t) {
  t.field("interactable", &engine::Button::interactable_);
  t.field("targetGraphic", &engine::Button::targetGraphic_);
  t.field("onClick", &engine::Button::onClick_);
  t.field("pressedSprite", &engine::Button::pressedSprite_);
  t.field("disabledSprite", &engine::Button::disabledSprite_);
}

TREKMOOR_REGISTER(engine::Slider, "Slider", t) {
  t.field("minValue", &engine::Slider::min_);
  t.field("maxValue", &engine::Slider::max_);
  t.field("value", &engine::Slider::value_);
  t.field("fill", &engine::Slider::fill_);
}

namespace engine {

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

Image* Button::image() const { return targetGraphic_ ? targetGraphic_ : gameObject().getComponent<Image>(); }

// Does not test interactable; UiEvents and FocusLossPress do so before calling.
void Button::click() {
  for (const HandlerBinding& b : onClick_) b.fire();
}

// Needs min_ <= max_, as std::clamp requires. With a range of 0 to 200, setValue(50) sets the fill
// to 0.25; when both ends are equal the fill is 0.
void Slider::setValue(float v) {
  value_ = std::clamp(v, min_, max_);
  if (fill_) fill_->setFillAmount(normalizedValue());
}

}  // namespace engine
