/*
 * Loads the kit scene from the content folder into a real engine and checks what game code takes
 * for granted about the prefabs: tags, trigger flags, child order, wiring and start values. Each
 * test gets its own engine with the scene just started. Most checks read the scene as loaded,
 * while those on motion step it at 60 frames a second. A failure may therefore come from edited
 * content as well as from code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/course/HeliFanRotation.h"
#include "game/course/PointActivityController.h"
#include "game/course/StoppingPointHandler.h"
#include "game/course/WayPointHandler.h"
#include "platform/store/SettingsStore.h"

namespace {

// The course prefabs as the test course's kit scene places them: what a
// level and the vehicle's trigger handling rely on.
class CoursePrefabs : public ::testing::Test {
 protected:
  // The settings store is installed before the engine exists, so that the scene starts on empty
  // settings held in memory.
  void SetUp() override {
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    engine_.emplace(engine::Engine::Options{TREKMOOR_CONTENT_DIR, "testcourse", 1});
    engine_->start("CourseKit");
  }
  // Throws on a missing path, so a renamed object fails the test with its path in the message and
  // is never used as null.
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = engine_->activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Optional so that construction can wait until SetUp has installed the store.
  std::optional<engine::Engine> engine_;
};

}  // namespace

// Tags are compared letter for letter, mixed capitals included; a volume with another spelling
// would not be recognised by its tag.
TEST_F(CoursePrefabs, EachVolumeCarriesTheTagItIsKnownByOnATrigger) {
  const std::pair<const char*, const char*> volumes[] = {
      {"Level/CP1", "checkpoint"},     {"Level/CoinBag", "TrashBag"},      {"Level/Water", "water"},
      {"Level/Finish", "Finish"},      {"Level/BarrierGate", "checkpost"}, {"Level/CargoDrop/Zone", "Finishcargo"},
      {"Level/HoldPoint", "HoldPoint"}};
  for (auto [path, tag] : volumes) {
    engine::GameObject& o = object(path);
    EXPECT_EQ(o.tag(), tag) << path;
    auto* trigger = o.getComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr) << path;
    EXPECT_TRUE(trigger->isTrigger()) << path;
  }
  // The drop zone goes as a whole when its volume's parent is switched off.
  EXPECT_EQ(object("Level/CargoDrop/Zone").transform().parent(), &object("Level/CargoDrop").transform());
  // The confetti has to start hidden for reaching the finish to make it appear.
  EXPECT_FALSE(object("Level/Finish/Confetti").activeSelf());
}

TEST_F(CoursePrefabs, TheBarrierGateAnimatesItsFirstChildOpenAndClosed) {
  // The gate's animator is looked for on child 0, so putting another child before the arm in the
  // prefab would break it.
  engine::Transform* arm = object("Level/BarrierGate").transform().child(0);
  auto* animator = arm->gameObject().getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->parameters(), (std::vector<std::string>{"isopen", "isclose"}));
  auto raised = [&] { return arm->localRotation().eulerAngles().z; };
  animator->setBool("isopen", true);
  // 90 frames are 1.5 s, enough for the arm to finish its swing.
  for (int i = 0; i < 90; ++i) engine_->frame(1.0 / 60);
  EXPECT_NEAR(raised(), 80, 0.5f);
  animator->setBool("isopen", false);
  animator->setBool("isclose", true);
  for (int i = 0; i < 90; ++i) engine_->frame(1.0 / 60);
  // Brings the angle into the range around 0, so that 359.8 counts as -0.2 and an arm resting just
  // under level passes.
  EXPECT_NEAR(std::fmod(raised() + 180, 360) - 180, 0, 0.5f);
}

TEST_F(CoursePrefabs, TheFollowerIsWiredToItsWaypointsStoppingPointAndWheels) {
  auto* stop = object("Level/WaypointFollower/StopPoint").getComponent<game::StoppingPointHandler>();
  auto* follower = object("Level/WaypointFollower/Follower").getComponent<game::WayPointHandler>();
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->wph, follower);
  ASSERT_EQ(stop->wheelRot.size(), 4u);
  for (game::HeliFanRotation* wheel : stop->wheelRot) {
    ASSERT_NE(wheel, nullptr);
    // The wheels must hang under the follower to travel with it.
    EXPECT_EQ(wheel->transform().parent(), &follower->transform());
  }
  // The follower's position is checked after one frame, and it must still be within half a unit of
  // P0.
  engine_->frame(1.0 / 60);
  EXPECT_EQ(follower->WayPoints->childCount(), 4u);
  engine::Vec3 first = object("Level/WaypointFollower/Waypoints/P0").transform().position();
  EXPECT_LT(engine::distance(follower->transform().position(), first), 0.5f) << "it starts on its first waypoint";
}

TEST_F(CoursePrefabs, TheHoldPointsBarSpansItsFourSecondsAndStartsHidden) {
  auto* point = object("Level/HoldPoint").getComponent<game::PointActivityController>();
  ASSERT_NE(point->ProgressSlider, nullptr);
  EXPECT_EQ(point->ProgressSlider->minValue(), 0);
  // The slider is filled in seconds, so its upper end in the prefab must change together with
  // kHoldSeconds.
  EXPECT_EQ(point->ProgressSlider->maxValue(), game::PointActivityController::kHoldSeconds);
  EXPECT_FALSE(point->ProgressSlider->gameObject().activeSelf());
  EXPECT_FALSE(point->isEnter);
  auto* unload = object("Ui/UnloadBar/Fill").getComponent<engine::Image>();
  ASSERT_NE(unload, nullptr);
  EXPECT_EQ(unload->fillAmount(), 0) << "the unloading bar starts empty";
  EXPECT_EQ(unload->fillMethod(), engine::Image::Fill::Horizontal);
}

TEST_F(CoursePrefabs, TheFollowerDrivesItsLoopAsASolidBody) {
  engine::Transform& truck = object("Level/WaypointFollower/Follower").transform();
  std::vector<engine::Vec3> corners;
  for (const char* p : {"P0", "P1", "P2", "P3"})
    corners.push_back(object(std::string("Level/WaypointFollower/Waypoints/") + p).transform().position());
  std::vector<bool> passed(corners.size());
  engine::Bounds path;
  // 3600 frames make one minute. Each corner needs one pass within 8 units, in whatever order.
  for (int i = 0; i < 60 * 60; ++i) {
    engine_->frame(1.0 / 60);
    path.encapsulate(truck.position());
    for (size_t k = 0; k < corners.size(); ++k)
      if (engine::distance(truck.position(), corners[k]) < 8) passed[k] = true;
  }
  EXPECT_EQ(passed, std::vector<bool>(corners.size(), true)) << "a minute goes round the whole loop";
  // The corners' box is compared with the driven one in x and z only, with 8 units to spare on
  // each side; height is left out.
  engine::Bounds square;
  for (engine::Vec3 c : corners) square.encapsulate(c);
  // It drives curves round the corners, but keeps near its loop.
  EXPECT_GT(path.min.x, square.min.x - 8);
  EXPECT_GT(path.min.z, square.min.z - 8);
  EXPECT_LT(path.max.x, square.max.x + 8);
  EXPECT_LT(path.max.z, square.max.z + 8);
}
