/*
 * Prints how high the truck stands above the level 1 start pose during its first 120 frames, as a
 * measuring aid that makes no assertions.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/drive/Autopilot.h"
#include "engine/physics/RigidBody.h"

TEST(Scratch, RestHeight) {
  engine::Engine e({TREKMOOR_CONTENT_DIR, "trucks", 1});
  platform::SettingsStore::setInt("Level_No", 1);
  e.start("GamePlay");
  auto* truck = e.activeScene()->find("PlayerTruck");
  auto* start = e.activeScene()->find("Levels/Level1/Start");
  for (int i = 0; i < 120; ++i) {
    e.frame(1.0 / 60);
    // Prints twelve lines, one for every tenth frame from frame 0.
    if (i % 10 == 0) {
      auto p = truck->transform().position();
      std::printf("%d truck y %.3f start y %.3f  dy %.3f\n", i, p.y, start->transform().position().y, p.y - start->transform().position().y);
    }
  }
}
