#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using testing_support::EngineTest;

namespace {

// Records the engine an attachment saw, from a static registration.
engine::Engine* gAttachedTo = nullptr;
const bool kAttach = [] {
  engine::EngineAttachments::add([](engine::Engine& e) { gAttachedTo = &e; });
  return true;
}();

}  // namespace

class EngineHooks : public EngineTest {};

TEST_F(EngineHooks, AttachmentsRunForEveryNewEngine) { EXPECT_EQ(gAttachedTo, &engine()); }

TEST_F(EngineHooks, FrameEndListenersRunAfterTheSceneSwitchOfTheirFrame) {
  start("Empty");
  std::vector<std::string> seen;
  engine().onFrameEnd([&] { seen.push_back(engine().activeScene()->name()); });
  engine().scenes().load("Other");
  frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"Other", "Other"}));
}

TEST_F(EngineHooks, TheFocusStateStaysReadable) {
  start("Empty");
  EXPECT_TRUE(engine().hasFocus());
  engine().setFocus(false);
  EXPECT_FALSE(engine().hasFocus());
  engine().setFocus(true);
  EXPECT_TRUE(engine().hasFocus());
}
