/*
 * Passes quit and address requests to the running engine, recording each first; without an engine,
 * Engine::current aborts.
 */
#include "engine/runtime/Application.h"

#include "engine/runtime/Engine.h"

namespace engine {

void Application::quit() {
  Engine& e = Engine::current();
  e.transcript().record("quit", {});
  e.requestQuit();
}

bool Application::quitRequested() { return Engine::current().quitRequested(); }

void Application::openURL(const std::string& url) {
  Engine& e = Engine::current();
  e.transcript().record("url", {{"url", url}});
  // With no opener set, the transcript entry is the only effect.
  if (UrlOpener* opener = e.urlOpener()) opener->open(url);
}

}  // namespace engine
