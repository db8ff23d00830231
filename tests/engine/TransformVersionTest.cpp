/*
 * Checks that a transform's world version tells whether its place in the world may have changed.
 * Leaf hangs under Mid and Mid under Root, with Other apart, and the version of Leaf is compared
 * with the last one seen after each change.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using testing_support::EngineTest;

class TransformVersion : public EngineTest {};

TEST_F(TransformVersion, TheWorldVersionGrowsWithAnyChangeAtOrAboveAnObjectAndOnlyThen) {
  start("Empty");
  engine::GameObject* root = scene().createObject("Root");
  engine::GameObject* mid = scene().createObject("Mid", &root->transform());
  engine::GameObject* leaf = scene().createObject("Leaf", &mid->transform());
  engine::GameObject* other = scene().createObject("Other");
  engine::Transform& t = leaf->transform();
  uint64_t v = t.worldVersion();
  other->transform().setLocalPosition({1, 0, 0});
  leaf->transform().position();
  EXPECT_EQ(t.worldVersion(), v) << "a change elsewhere, or a read";
  // Moves v up after each check, so every change must outgrow the one before it, not just the
  // starting version.
  auto grows = [&](const char* what) {
    EXPECT_GT(t.worldVersion(), v) << what;
    v = t.worldVersion();
  };
  t.setLocalRotation(engine::Quat::euler(0, 10, 0));
  grows("its own rotation");
  root->transform().setPosition({0, 5, 0});
  grows("its root moving");
  mid->transform().setLocalScale({2, 2, 2});
  grows("its parent's scale");
  // Moved to a parent that last changed long ago.
  t.setParent(&other->transform());
  grows("a new parent");
  // Mid is no longer above Leaf, so moving it must leave the version where the new parent put it.
  mid->transform().setLocalPosition({3, 0, 0});
  EXPECT_EQ(t.worldVersion(), v) << "its old parent";
}
