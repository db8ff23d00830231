/*
 * Gives each test an engine of its own, made in SetUp and destroyed in TearDown, with shortcuts
 * for running frames and finding objects by path. The lookups work on the active scene, so a test
 * calls start() before using them. Time passes only when a test asks for frames, which keeps runs
 * repeatable.
 */
#pragma once
// An engine on the test fixture content (tests/fixtures/content, pack "test"),
// or on the pack a subclass names, with the steps every engine test takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "support/Probe.h"

namespace testing_support {

inline std::string fixtureContent() { return std::string(TREKMOOR_FIXTURES_DIR) + "/content"; }

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(std::string content = fixtureContent(), std::string pack = "test", uint64_t seed = 7)
      : options_{std::move(content), std::move(pack), seed} {}

  void SetUp() override {
    // The journal is shared by the whole process and outlives the engine, so entries from the
    // previous test are dropped before this engine can add any.
    journal().clear();
    engine_.emplace(options_);
  }
  void TearDown() override { engine_.reset(); }

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return *engine_->activeScene(); }
  void start(const std::string& sceneName) { engine_->start(sceneName); }
  // Frames of 1/60 s of real time.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine_->frame(dt);
  }
  // Adding 0.5 rounds to the nearest frame, so 0.75 s is 45 frames even if the division gives
  // slightly less than 45.
  void runFor(double realSeconds, double dt = 1.0 / 60) { frames(static_cast<int>(realSeconds / dt + 0.5), dt); }
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = scene().find(path);
    // A wrong path ends the test with the path in the message instead of dereferencing null.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool active(const std::string& path) { return object(path).activeInHierarchy(); }
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

 private:
  engine::Engine::Options options_;
  // Optional, so that the engine is built in SetUp rather than with the fixture, and a fixture can
  // tear it down and set it up again within one test.
  std::optional<engine::Engine> engine_;
};

}  // namespace testing_support
