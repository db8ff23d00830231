// Buttons worked from a gamepad or the keyboard: the focus moves to the
// nearest button in the pushed direction, A or Return clicks it, and a
// dialog's canvas keeps the focus while it is up.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace {

using engine::PadButton;

class UiFocus : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Focus");
    frames(1);
  }
  void pad(PadButton b) {
    engine().input().padButton(b, true);
    frames(1);
    engine().input().padButton(b, false);
    frames(1);
  }
  void key(engine::Key k) {
    engine().input().keyEvent(k, true);
    frames(1);
    engine().input().keyEvent(k, false);
    frames(1);
  }
  std::string focused() {
    engine::Button* b = engine().uiEvents().focused();
    return b ? b->gameObject().name() : "(none)";
  }
  int clicks() { return component<testing_support::Probe>("Journal").count; }
};

TEST_F(UiFocus, TheDpadMovesToTheNearestButtonThatWayAndAClicksIt) {
  EXPECT_EQ(focused(), "(none)");  // nothing shows a focus until the pad is used
  pad(PadButton::Right);
  EXPECT_EQ(focused(), "Left");  // the first push shows the focus on the first button
  pad(PadButton::Right);
  EXPECT_EQ(focused(), "Middle");
  pad(PadButton::Down);
  EXPECT_EQ(focused(), "Below");
  pad(PadButton::Down);
  EXPECT_EQ(focused(), "Below");  // nothing further down: it stays
  pad(PadButton::Up);
  pad(PadButton::Right);
  EXPECT_EQ(focused(), "Right");
  pad(PadButton::A);
  EXPECT_EQ(clicks(), 3);
}

TEST_F(UiFocus, TabGoesInReadingOrderAndReturnClicks) {
  key(engine::Key::Tab);
  key(engine::Key::Tab);
  key(engine::Key::Tab);
  EXPECT_EQ(focused(), "Right");
  key(engine::Key::Tab);
  EXPECT_EQ(focused(), "Below");
  key(engine::Key::Tab);
  EXPECT_EQ(focused(), "Left");  // round again
  key(engine::Key::Return);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(UiFocus, ADialogOnAHigherCanvasKeepsTheFocusAndAPointerPressHidesIt) {
  pad(PadButton::Right);
  object("Dialog").setActive(true);
  pad(PadButton::Right);
  EXPECT_TRUE(focused() == "Yes" || focused() == "No") << focused();
  pad(PadButton::Left);
  EXPECT_EQ(focused(), "Yes");
  engine().input().pointerEvent(true, {10, 10});
  frames(1);
  EXPECT_EQ(focused(), "(none)");
  engine().input().pointerEvent(false, {10, 10});
  frames(1);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(UiFocus, PadBAndStartAreTheBackKey) {
  for (PadButton b : {PadButton::B, PadButton::Start}) {
    engine().input().padButton(b, true);
    frames(1);
    EXPECT_TRUE(engine().input().keyDown(engine::Key::Escape));
    engine().input().padButton(b, false);
    frames(1);
    EXPECT_FALSE(engine().input().key(engine::Key::Escape));
  }
}

}  // namespace
