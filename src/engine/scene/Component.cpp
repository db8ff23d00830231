/*
 * Ties a component to its object, its scene and the scheduler. A change of the enabled flag is
 * passed to the scene, while timed calls and coroutines go to the current Scheduler with a
 * WorkOwner made of this pointer, the life token and the object. GameObject::attach sets the
 * object and type, and calls that reach through them need it to have run.
 */
#include "engine/scene/Component.h"

#include "engine/core/Clock.h"
#include "engine/core/Current.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transcript.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

// The token's value means nothing; what counts is its lifetime, which weak pointers from
// lifeToken() can test.
Component::Component() : life_(std::make_shared<char>(0)) {}
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

static const HandlerInfo* namedHandler(const Component& c, const std::string& name) {
  const HandlerInfo* h = c.type().handler(name);
  if (!h) Log::warning("no handler \"" + name + "\" on " + c.typeName() + " of " + c.gameObject().path());
  return h;
}

WorkOwner Component::workOwner() const { return {this, lifeToken(), object_}; }

// The scheduler is given an absolute time: at game time 10 a delay of 2 passes 12. The -1 stands
// where invokeRepeating passes its period.
void Component::invoke(const std::string& handler, double delay) {
  if (const HandlerInfo* h = namedHandler(*this, handler))
    Current<Scheduler>::get().invoke(workOwner(), h->name, [this, h] { h->call(*this, 0); }, Time::time() + delay, -1);
}

void Component::invokeRepeating(const std::string& handler, double first, double period) {
  if (const HandlerInfo* h = namedHandler(*this, handler))
    Current<Scheduler>::get().invoke(workOwner(), h->name, [this, h] { h->call(*this, 0); }, Time::time() + first,
                                     period);
}

void Component::cancelInvoke() { Current<Scheduler>::get().cancel(this, nullptr); }
void Component::cancelInvoke(const std::string& handler) { Current<Scheduler>::get().cancel(this, &handler); }
bool Component::isInvoking(const std::string& handler) const {
  return Current<Scheduler>::get().isInvoking(this, handler);
}

void Component::startCoroutine(Task task) {
  // Only the object's activity is tested, so a disabled component on an active object can still
  // start a sequence.
  if (!object_->activeInHierarchy()) {
    Log::warning("a timed sequence cannot start on inactive " + object_->path());
    return;
  }
  Current<Scheduler>::get().start(workOwner(), std::move(task));
}

void Component::stopAllCoroutines() { Current<Scheduler>::get().stopForOwner(this); }

}  // namespace engine
