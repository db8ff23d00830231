/*
 * Checks the order of component callbacks through a shared journal to which the probes in the test
 * scenes write lines such as "A:awake". Each test loads a scene, drives it with activation,
 * destruction or a scene switch, and compares the lines. Clearing the journal between steps limits
 * a comparison to what the last step caused.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using testing_support::EngineTest;
using testing_support::journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

namespace {

// The match must begin at position 0 and include the colon, so asking for "A" doesn't also collect
// "A1:awake".
Lines only(const std::string& label) {
  Lines out;
  for (const auto& l : journal())
    if (l.rfind(label + ":", 0) == 0) out.push_back(l);
  return out;
}

}  // namespace

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, ObjectsActiveAtLoadAwakeAndEnableInSceneOrderThenStartOnTheFirstFrame) {
  start("Lifecycle");
  // C wakes without being enabled because its object is active but its component is switched off.
  // A2, B and B1 are inactive and leave no line.
  EXPECT_EQ(journal(), (Lines{"A:awake", "A:onEnable", "A1:awake", "A1:onEnable", "C:awake"}));
  journal().clear();
  frames(1);
  EXPECT_EQ(journal(), (Lines{"A:start", "A1:start"}));
}

TEST_F(Lifecycle, ActivationLaterAwakesOnceEnablesEveryTimeStartsOnce) {
  start("Lifecycle");
  frames(1);
  journal().clear();
  struct Step {
    const char* path;
    bool active;
    Lines expected;
  };
  // The steps build on one another: A2 appears when A is switched off only because the step before
  // switched it on. No frame runs between them, so no start line can appear yet.
  const Step steps[] = {
      {"B", true, {"B:awake", "B:onEnable", "B1:awake", "B1:onEnable"}},
      {"B", false, {"B:onDisable", "B1:onDisable"}},
      {"B", true, {"B:onEnable", "B1:onEnable"}},
      {"A/A2", true, {"A2:awake", "A2:onEnable"}},
      {"A", false, {"A:onDisable", "A1:onDisable", "A2:onDisable"}},
  };
  for (const Step& s : steps) {
    journal().clear();
    object(s.path).setActive(s.active);
    EXPECT_EQ(journal(), s.expected) << s.path << (s.active ? " on" : " off");
  }
  journal().clear();
  object("A").setActive(true);
  frames(2);
  // B and B1 were enabled twice before their first frame: one start each.
  EXPECT_EQ(only("B"), (Lines{"B:start"}));
  EXPECT_EQ(only("A2"), (Lines{"A2:onEnable", "A2:start"}));
  EXPECT_EQ(only("A"), (Lines{"A:onEnable"}));  // started long ago
}

TEST_F(Lifecycle, StartComesBeforeTheFirstUpdateAndADisabledComponentNeitherStartsNorUpdates) {
  start("Lifecycle");
  component<Probe>("A").setLogUpdates(true);
  component<Probe>("C").setLogUpdates(true);
  frames(2);
  EXPECT_EQ(only("A"), (Lines{"A:awake", "A:onEnable", "A:start", "A:update", "A:update"}));
  EXPECT_EQ(only("C"), (Lines{"C:awake"}));
  component<Probe>("C").setEnabled(true);
  frames(1);
  // Enabling C later doesn't wake it again; the start it had missed comes in the next frame, ahead
  // of its first update.
  EXPECT_EQ(only("C"), (Lines{"C:awake", "C:onEnable", "C:start", "C:update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTheCallerRunsOn) {
  start("Lifecycle");
  frames(1);
  journal().clear();
  engine::GameObject& a = object("A");
  engine::Handle<engine::GameObject> handle(&a);
  scene().destroy(a);
  component<Probe>("A").note("still running");
  EXPECT_TRUE(scene().find("A"));
  EXPECT_TRUE(handle.get());
  frames(1);
  EXPECT_FALSE(scene().find("A"));
  EXPECT_FALSE(handle.get());
  // The whole subtree is disabled before any of it is destroyed, parents ahead of children in both
  // passes.
  EXPECT_EQ(journal(), (Lines{"A:still running", "A:onDisable", "A1:onDisable", "A:onDestroy", "A1:onDestroy"}));
}

TEST_F(Lifecycle, UnloadingASceneDisablesAndDestroysEverything) {
  start("Lifecycle");
  frames(1);
  journal().clear();
  engine().scenes().load("Other");
  frames(1);
  EXPECT_EQ(scene().name(), "Other");
  // C was never enabled, so it gets onDestroy without onDisable. The old scene is finished
  // completely before the new one wakes.
  Lines expected{"A:onDisable", "A1:onDisable", "A:onDestroy", "A1:onDestroy", "C:onDestroy",
                 "other:awake", "other:onEnable"};
  EXPECT_EQ(journal(), expected);
}
