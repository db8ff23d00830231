/*
 * Puts up a panel saying that progress cannot be saved and records the player's answer.
 * showAtStart waits for an active scene and then has build lay out the canvas, whose two buttons
 * lead to Play and Quit. Play hides the notice, while Quit raises a process-wide flag and asks the
 * engine to stop. declined reads that flag afterwards.
 */
#include "platform/store/StoreNotice.h"

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/core/Transcript.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "platform/ui/UiBuilder.h"

// These names must match the ones build passes to the buttons.
TREKMOOR_REGISTER(platform::StoreNotice, "StoreNotice", t) {
  t.handler("Play", &platform::StoreNotice::Play);
  t.handler("Quit", &platform::StoreNotice::Quit);
}

namespace platform {

namespace {
constexpr int32_t kOrder = 1200;  // above the game's canvases and the ads' overlays
const engine::Color kShade{0, 0, 0, 0.8f};
const engine::Color kPanel{0.13f, 0.16f, 0.19f, 1};
const engine::Color kLight{1, 1, 1, 1};
const engine::Color kWarm{1, 0.78f, 0.3f, 1};
const engine::Color kPlay{0.2f, 0.55f, 0.3f, 1};
const engine::Color kQuit{0.55f, 0.22f, 0.2f, 1};

// Kept outside the component, so the answer can still be read once the scene and its notice are
// gone.
bool& declinedFlag() {
  static bool declined = false;
  return declined;
}
}  // namespace

void StoreNotice::showAtStart(engine::Engine& engine, const std::string& cause) {
  // Shared by every copy of the callback, so the notice is built once however often the callback
  // runs.
  auto pending = std::make_shared<bool>(true);
  engine::Log::warning("progress cannot be saved: " + cause);
  // The engine is captured by reference and must outlive the callback; the cause is copied.
  engine.onFrameEnd([&engine, cause, pending] {
    // Without an active scene `pending` stays true, and a later frame end tries again.
    if (!*pending || !engine.activeScene()) return;
    *pending = false;
    build(*engine.activeScene(), cause);
  });
}

StoreNotice* StoreNotice::build(engine::Scene& scene, const std::string& cause) {
  engine::GameObject* root = UiBuilder::canvas(scene, kObjectName, kOrder);
  UiBuilder::image(*root, kShade);  // takes every click meant for the game below
  auto* notice = root->addComponent<StoreNotice>();
  engine::GameObject* panel = UiBuilder::centred(*root, "Panel", {0, 0}, {1300, 620});
  UiBuilder::image(*panel, kPanel);
  UiBuilder::text(*UiBuilder::centred(*panel, "Title", {0, -220}, {1200, 90}), "YOUR PROGRESS CANNOT BE SAVED", 64,
                  kWarm);
  UiBuilder::text(*UiBuilder::centred(*panel, "Cause", {0, -30}, {1240, 240}),
                  "Your saved progress stays as it is, but nothing you do now can be added to it:\n" + cause, 40,
                  kLight);
  engine::GameObject* play = UiBuilder::centred(*panel, "Play", {-280, 200}, {500, 110});
  UiBuilder::image(*play, kPlay);
  UiBuilder::button(*play, *notice, "Play");
  UiBuilder::text(*UiBuilder::centred(*play, "Label", {0, 0}, {500, 110}), "PLAY WITHOUT SAVING", 44, kLight);
  engine::GameObject* quit = UiBuilder::centred(*panel, "Quit", {280, 200}, {500, 110});
  UiBuilder::image(*quit, kQuit);
  UiBuilder::button(*quit, *notice, "Quit");
  UiBuilder::text(*UiBuilder::centred(*quit, "Label", {0, 0}, {500, 110}), "QUIT", 44, kLight);
  return notice;
}

bool StoreNotice::declined() { return declinedFlag(); }
// The flag lasts as long as the process, so a second run in it would otherwise inherit the earlier
// answer.
void StoreNotice::reset() { declinedFlag() = false; }

void StoreNotice::Play() {
  engine::Engine::current().transcript().record("store-unsaved", {{"choice", "play"}});
  // Hiding the root takes the shade away too, which frees the game below for clicks.
  gameObject().setActive(false);
}

void StoreNotice::Quit() {
  engine::Engine::current().transcript().record("store-unsaved", {{"choice", "quit"}});
  // Set before the quit request, so code that reacts to the request already sees the answer.
  declinedFlag() = true;
  engine::Engine::current().requestQuit();
}

}  // namespace platform
