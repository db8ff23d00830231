#include "engine/scene/Component.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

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

void Component::invoke(const std::string& handler, double delay) {
  if (const HandlerInfo* h = namedHandler(*this, handler))
    Engine::current().scheduler().invoke(*this, *h, Time::time() + delay, -1);
}

void Component::invokeRepeating(const std::string& handler, double first, double period) {
  if (const HandlerInfo* h = namedHandler(*this, handler))
    Engine::current().scheduler().invoke(*this, *h, Time::time() + first, period);
}

void Component::cancelInvoke() { Engine::current().scheduler().cancel(*this, nullptr); }
void Component::cancelInvoke(const std::string& handler) { Engine::current().scheduler().cancel(*this, &handler); }
bool Component::isInvoking(const std::string& handler) const {
  return Engine::current().scheduler().isInvoking(*this, handler);
}

void Component::startCoroutine(Task task) {
  if (!object_->activeInHierarchy()) {
    Log::warning("a timed sequence cannot start on inactive " + object_->path());
    return;
  }
  Engine::current().scheduler().start(*this, std::move(task));
}

void Component::stopAllCoroutines() { Engine::current().scheduler().stopFor(*this); }

}  // namespace engine
