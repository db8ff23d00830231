// Each frame phase runs over the components whose type has that hook, in
// creation order, and stays right when components are switched off and on
// during the pass: one switched off before its turn is skipped, one switched
// off and on again still runs, one switched on runs from the next frame.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Runs `act` in its update, once.
class Actor : public engine::Component {
 public:
  std::string name;
  std::function<void()> act;
  void update() override {
    calls().push_back(name + ":update");
    if (auto a = std::exchange(act, {})) a();
  }
  void lateUpdate() override { calls().push_back(name + ":late"); }
};

class FixedOnly : public engine::Component {
 public:
  void fixedUpdate() override { calls().push_back("fixed"); }
};

class Quiet : public engine::Component {};

class FramePhases : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calls().clear();
    start("Empty");
  }
  Actor& actor(const std::string& name) {
    Actor* a = scene().createObject(name)->addComponent<Actor>();
    a->name = name;
    return *a;
  }
  std::vector<std::string> updates() {
    std::vector<std::string> out;
    for (const std::string& c : calls())
      if (c.ends_with(":update")) out.push_back(c.substr(0, c.size() - 7));
    return out;
  }
};

}  // namespace

TEST_F(FramePhases, ATypeIsCalledOnlyForTheHooksItHas) {
  EXPECT_EQ(engine::framePhasesOf<Actor>(), engine::kUpdatePhase | engine::kLatePhase);
  EXPECT_EQ(engine::framePhasesOf<FixedOnly>(), engine::kFixedUpdatePhase);
  EXPECT_EQ(engine::framePhasesOf<Quiet>(), 0);
}

TEST_F(FramePhases, SwitchingComponentsDuringAPassKeepsTheOrderOfThePassAsItBegan) {
  Actor& a = actor("A");
  Actor& b = actor("B");
  Actor& c = actor("C");
  Actor& d = actor("D");
  frames(1);  // all started
  calls().clear();
  Actor* late = nullptr;
  a.act = [&] {
    b.setEnabled(false);  // before its turn: skipped
    c.setEnabled(false);
    c.setEnabled(true);  // off and on again: still runs
    late = &actor("E");  // new: from the next frame (after its start)
  };
  d.act = [&] { a.setEnabled(false); };  // after its turn: no effect this frame
  frames(1);
  EXPECT_EQ(updates(), (std::vector<std::string>{"A", "C", "D"}));
  calls().clear();
  b.setEnabled(true);
  frames(1);
  EXPECT_EQ(updates(), (std::vector<std::string>{"B", "C", "D", "E"}));
  ASSERT_NE(late, nullptr);
}
