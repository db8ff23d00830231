/*
 * Sets an Animator's bool parameters in turn and checks that the object's rotation follows the
 * PoseState whose parameter is true.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "support/EngineFixture.h"

using testing_support::EngineTest;

class Animation : public EngineTest {};

TEST_F(Animation, AGateArmSwingsToTheStateOfItsSetParameterAndBack) {
  start("Empty");
  engine::GameObject* arm = scene().createObject("Arm");
  auto* animator = arm->addComponent<engine::Animator>();
  auto* open = arm->addComponent<engine::PoseState>();
  auto* closed = arm->addComponent<engine::PoseState>();
  open->parameter = "isopen";
  open->rotation = engine::Quat::euler(0, 0, 80);
  closed->parameter = "isclose";
  // Parameters are declared by content; here through the reflected field.
  std::string error;
  // The assignment needs a context for looking up objects and assets; the values here are plain
  // parameter names, so both lookups can return null.
  struct NoRefs : engine::LoadContext {
    engine::GameObject* resolveObject(const std::string&, std::string&) override { return nullptr; }
    engine::Asset* resolveAsset(const std::string&, const std::string&, std::string&) override { return nullptr; }
  } ctx;
  ASSERT_TRUE(animator->type().field("parameters")->assign(
      *animator, engine::Value(engine::Value::Array{"isopen", "isclose"}), ctx, error));
  frames(1);
  animator->setBool("isopen", true);
  animator->setBool("isclose", false);
  runFor(1);
  // Compared with a margin, so the arm need only be close to the pose after a second.
  EXPECT_LT(engine::angleBetween(arm->transform().localRotation(), open->rotation), 1.0f);
  animator->setBool("isclose", true);
  animator->setBool("isopen", false);
  runFor(1);
  // The closed state was given no rotation, so the arm is expected back at identity.
  EXPECT_LT(engine::angleBetween(arm->transform().localRotation(), engine::Quat::identity()), 1.0f);
}
