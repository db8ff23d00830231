/*
 * Starts the engine on a content folder and expects a scene to be active after one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Smoke, EngineStarts) {
  engine::Engine e({TREKMOOR_CONTENT_DIR, "main", 1});
  e.start(0);
  e.frame(1.0 / 60);
  EXPECT_TRUE(e.activeScene());
}
