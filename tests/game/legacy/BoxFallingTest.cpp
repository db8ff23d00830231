/*
 * Reports contacts of a cargo box by hand and checks that a ground contact raises the warning and
 * leads to a failed level, while other contacts do nothing. The outcome comes later in game time,
 * so the tests step the clock between contacts and look at panels and time scale.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/TerrainCollider.h"
#include "game/legacy/BoxFalling.h"
#include "support/TruckScreen.h"

namespace {

constexpr const char* kBox = "Levels/Level2/Cargo/Box1";
constexpr const char* kFailPanel = "Canvas/LevelFailPanal";

// A cargo box of level 2 told of contacts the way physics tells it.
class FallingCargo : public testing_support::TruckScreen {
 protected:
  void SetUp() override {
    TruckScreen::SetUp();
    drive(2);
  }
  void touch(engine::Collider& other) { component<game::BoxFalling>(kBox).onCollisionEnter(engine::Collision{&other}); }
  engine::Collider& ground() { return component<engine::TerrainCollider>("Levels/Level2/Ground"); }
};

// The panel comes 3 s after the first bounce: hidden at 1.5 + 1.45 = 2.95 s, shown by 3.05 s.
TEST_F(FallingCargo, TwoBouncesOnTheGroundFailTheLevelOnceAndStopTheGameDead) {
  touch(ground());
  EXPECT_TRUE(active("Canvas/GamePlayPanal/CargoWarning"));
  runFor(1.5);
  touch(ground());
  runFor(1.45);
  EXPECT_FALSE(active(kFailPanel));
  runFor(0.1);
  EXPECT_TRUE(active(kFailPanel));
  EXPECT_FALSE(active("Canvas/GamePlayPanal"));
  EXPECT_EQ(timeScale(), 0.0f) << "exactly 0, not the 0.001 of the parking script's fails";

  // The second bounce's sequence waits in game time, which no longer passes.
  object(kFailPanel).setActive(false);
  // The panel was hidden by hand so that a second showing would be noticed; 10 s would be ample
  // for the second bounce's own 3 s.
  runFor(10);
  EXPECT_FALSE(active(kFailPanel));
}

TEST_F(FallingCargo, LandingOnAnythingButTheGroundChangesNothing) {
  touch(component<engine::BoxCollider>("PlayerTruck"));
  touch(component<engine::BoxCollider>("Levels/Level2/Cargo/Box2"));
  EXPECT_FALSE(active("Canvas/GamePlayPanal/CargoWarning"));
  // Longer than the 3 s a ground contact takes to fail the level.
  runFor(4);
  EXPECT_FALSE(active(kFailPanel));
  EXPECT_EQ(timeScale(), 1.0f);
}

}  // namespace
