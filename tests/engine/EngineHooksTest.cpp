/*
 * Checks the points where other code joins the engine: attachments run for a new engine, frame-end
 * listeners and the focus flag. The fixture's constructor registers an attachment that stores the
 * engine's address in a file-level pointer, and a test compares that pointer with its own engine.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using testing_support::EngineTest;

namespace {

// Records the engine an attachment saw, from a registration made before the engine.
engine::Engine* gAttachedTo = nullptr;

}  // namespace

class EngineHooks : public EngineTest {
 protected:
  EngineHooks() {
    auto& attachments = engine::Registry<engine::EngineAttachment>::global();
    // The registry is global and outlives one test, so looking the name up first keeps later
    // fixtures from adding the recorder again.
    if (!attachments.find("test recorder"))
      attachments.add({"test recorder", [](engine::Engine& e) { gAttachedTo = &e; }});
  }
};

TEST_F(EngineHooks, AttachmentsRunForEveryNewEngine) { EXPECT_EQ(gAttachedTo, &engine()); }

TEST_F(EngineHooks, FrameEndListenersRunAfterTheSceneSwitchOfTheirFrame) {
  start("Empty");
  std::vector<std::string> seen;
  engine().onFrameEnd([&] { seen.push_back(engine().activeScene()->name()); });
  // The switch happens inside the next frame, ahead of its listeners, so neither frame reports
  // "Empty".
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
