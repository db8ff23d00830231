/*
 * Moves an object's local transform along authored poses, in two independent ways. The animator
 * keeps named booleans, picks a pose component by them each frame and eases the transform towards
 * it from wherever it stands. The keyframe track works out its pose from accumulated time alone,
 * so the object's previous place has no influence on the result.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Transcript.h"

TREKMOOR_REGISTER(engine::Animator, "Animator", t) { t.field("parameters", &engine::Animator::parameters_); }

TREKMOOR_REGISTER(engine::PoseState, "PoseState", t) {
  t.FIELD(parameter);
  t.FIELD(position);
  t.FIELD(rotation);
  t.FIELD(scale);
  t.FIELD(seconds);
}

TREKMOOR_REGISTER(engine::KeyframeTrack, "KeyframeTrack", t) {
  t.field("times", &engine::KeyframeTrack::times_);
  t.field("positions", &engine::KeyframeTrack::positions_);
  t.field("rotations", &engine::KeyframeTrack::rotations_);
  t.field("loop", &engine::KeyframeTrack::loop_);
}

namespace engine {

void Animator::setBool(const std::string& name, bool value) {
  auto it = std::find(parameters_.begin(), parameters_.end(), name);
  if (it == parameters_.end()) {
    Log::warning("animator of " + gameObject().path() + " has no parameter \"" + name + "\"");
    return;
  }
  // A call can come before start(); resizing here gives the name a slot, keeps values already set
  // and makes new ones false.
  values_.resize(parameters_.size());
  values_[static_cast<size_t>(it - parameters_.begin())] = value;
}

bool Animator::getBool(const std::string& name) const {
  auto it = std::find(parameters_.begin(), parameters_.end(), name);
  auto i = static_cast<size_t>(it - parameters_.begin());
  return it != parameters_.end() && i < values_.size() && values_[i];
}

const PoseState* Animator::current() const {
  const PoseState* chosen = nullptr;
  // There is no early exit, so a later component overrules an earlier one when both parameters are
  // set.
  for (const PoseState* s : gameObject().getComponents<PoseState>())
    if (getBool(s->parameter)) chosen = s;
  return chosen;
}

void Animator::start() { values_.resize(parameters_.size()); }

void Animator::update() {
  const PoseState* s = current();
  if (!s) return;
  Transform& t = transform();
  // Exponential approach that covers nearly all the way within `seconds`.
  float k = s->seconds <= 0 ? 1.0f : std::min(1.0f, Time::deltaTime() * 5.0f / s->seconds);
  // With seconds 0.5 and a frame of 0.02, k is 0.2: a fifth of the remaining way is covered this
  // frame.
  t.setLocalPosition(lerp(t.localPosition(), s->position, k));
  t.setLocalRotation(Quat::slerp(t.localRotation(), s->rotation, k));
  t.setLocalScale(lerp(t.localScale(), s->scale, k));
}

void KeyframeTrack::update() {
  if (times_.empty()) return;
  elapsed_ += Time::deltaTime();
  double end = times_.back();
  // The test on end keeps fmod from dividing by zero when the only key is at 0.
  double at = loop_ && end > 0 ? std::fmod(elapsed_, end) : std::min(elapsed_, end);
  size_t i = 0;
  while (i + 1 < times_.size() && times_[i + 1] <= at) ++i;
  size_t j = std::min(i + 1, times_.size() - 1);
  double span = times_[j] - times_[i];
  // With keys at 0, 2 and 6 and a time of 3, i is 1, j is 2 and f is 0.25. On the last key i
  // equals j, the span is 0 and f stays 0.
  auto f = static_cast<float>(span > 0 ? (at - times_[i]) / span : 0);
  // A list shorter than the times holds its last entry for the remaining keys.
  if (!positions_.empty())
    transform().setLocalPosition(lerp(positions_[std::min(i, positions_.size() - 1)],
                                      positions_[std::min(j, positions_.size() - 1)], f));
  if (!rotations_.empty())
    transform().setLocalRotation(Quat::slerp(rotations_[std::min(i, rotations_.size() - 1)],
                                             rotations_[std::min(j, rotations_.size() - 1)], f));
}

}  // namespace engine
