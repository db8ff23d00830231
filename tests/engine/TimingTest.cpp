/*
 * Runs components through frames of chosen length and checks when their waits, invocations,
 * coroutines and fixed steps come due. A Waiter begins its waits in start() and notes when each
 * one ends, so a test sets the time scale or the frame repeat, runs frames and then reads those
 * fields. The waits and the single invocation are stamped in real time even where they count game
 * time, so a slowed clock shows as a later stamp, while ticks holds game time.
 */
#include <gtest/gtest.h>

#include "engine/core/Coroutine.h"
#include "support/EngineFixture.h"
#include "support/TestTypes.h"

using testing_support::EngineTest;

namespace {

// Starts one game-time wait, one real-time wait and one invocation, all of
// two seconds, and one coroutine that counts frames.
class Waiter : public engine::Component {
  TREKMOOR_REFLECT(Waiter)
 public:
  // Stays at -1 until the wait ends; the tests take 0 or more as done.
  double gameDoneAt = -1, realDoneAt = -1, invokedAt = -1;
  int framesSeen = 0;
  std::vector<double> ticks;

  void start() override {
    startCoroutine(gameWait());
    startCoroutine(realWait());
    startCoroutine(countFrames());
    invoke("Done", 2);
  }
  void Done() { invokedAt = engine::Time::realtimeSinceStartup(); }
  void Tick() { ticks.push_back(engine::Time::time()); }

 private:
  engine::Task gameWait() {
    co_await engine::WaitForSeconds{2};
    gameDoneAt = engine::Time::realtimeSinceStartup();
  }
  engine::Task realWait() {
    co_await engine::WaitForRealSeconds{2};
    realDoneAt = engine::Time::realtimeSinceStartup();
  }
  // Counts before it waits, so the frame that runs start() already counts as 1.
  engine::Task countFrames() {
    for (;;) {
      ++framesSeen;
      co_await engine::NextFrame{};
    }
  }
};

}  // namespace

// invoke and invokeRepeating find their method by text, so these names must match the strings
// passed to them.
TREKMOOR_REGISTER(Waiter, "Waiter", t) {
  t.handler("Done", &Waiter::Done);
  t.handler("Tick", &Waiter::Tick);
}

class Timing : public EngineTest {
 protected:
  Timing() { testing_support::registerTestTypes<Waiter>(); }
  Waiter& makeWaiter() {
    start("Empty");
    return *scene().createObject("W")->addComponent<Waiter>();
  }
};

TEST_F(Timing, GameTimeWaitsAndInvocationsFollowTheTimeScaleWhileRealTimeWaitsDoNot) {
  struct Case {
    float scale;
    bool gameDone, realDone, invoked;
  };
  for (const Case c : {Case{1, true, true, true}, Case{0.0001f, false, true, false}, Case{0, false, true, false}}) {
    SCOPED_TRACE(c.scale);
    // Each case needs an engine of its own: the real clock must begin at zero again for realDoneAt
    // to come out near 2.
    TearDown();
    SetUp();
    Waiter& w = makeWaiter();
    engine().clock().setTimeScale(c.scale);
    runFor(2.1);
    EXPECT_EQ(w.gameDoneAt >= 0, c.gameDone);
    EXPECT_EQ(w.realDoneAt >= 0, c.realDone);
    EXPECT_EQ(w.invokedAt >= 0, c.invoked);
    EXPECT_NEAR(w.realDoneAt, 2.0, 0.02);
  }
}

TEST_F(Timing, AtATenThousandthTheGameClockAllButStopsYetStillMoves) {
  Waiter& w = makeWaiter();
  engine().clock().setTimeScale(0.0001f);
  runFor(19000, 1.0 / 3);  // 1.9 game seconds
  EXPECT_LT(w.gameDoneAt, 0);
  // The total is now 20500 real seconds, or 2.05 game seconds. The two-second waits fall due at 2
  // / 0.0001 = 20000 real seconds, give or take three frames.
  runFor(1500, 1.0 / 3);
  EXPECT_NEAR(w.gameDoneAt, 20000, 1);
  EXPECT_NEAR(w.invokedAt, 20000, 1);
}

TEST_F(Timing, ARepeatingInvocationRunsFirstAfterItsDelayThenEveryPeriod) {
  Waiter& w = makeWaiter();
  w.invokeRepeating("Tick", 1, 1.9);
  runFor(7);
  ASSERT_EQ(w.ticks.size(), 4u);
  // A fifth tick would come at 8.6, after these 7 seconds but within the 3 that follow, so only
  // the cancel keeps the count at 4.
  const double expected[] = {1.0, 2.9, 4.8, 6.7};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(w.ticks[i], expected[i], 1.0 / 60 + 1e-6) << i;
  w.cancelInvoke("Tick");
  runFor(3);
  EXPECT_EQ(w.ticks.size(), 4u);
}

TEST_F(Timing, ACoroutineResumesOncePerFrameAndStopsWithItsObject) {
  Waiter& w = makeWaiter();
  frames(1);  // start: first part runs at once
  EXPECT_EQ(w.framesSeen, 1);
  frames(3);
  EXPECT_EQ(w.framesSeen, 4);
  // Switching the object off ends the coroutine, and switching it on does not run start() again,
  // so the count stays at 4.
  w.gameObject().setActive(false);
  w.gameObject().setActive(true);
  frames(3);
  EXPECT_EQ(w.framesSeen, 4);
}

TEST_F(Timing, FixedStepsAreFiftyPerGameSecondAtAnyFrameRate) {
  start("Empty");
  struct Counter : engine::Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  auto* c = scene().createObject("C")->addComponent<Counter>();
  // At 1/144 many frames have no step, at 1/20 a frame has two or three. The allowance of one
  // covers time carried over between runs.
  for (double dt : {1.0 / 60, 1.0 / 144, 1.0 / 20}) {
    c->steps = 0;
    runFor(2, dt);
    EXPECT_NEAR(c->steps, 100, 1) << dt;
  }
}

TEST_F(Timing, ARepeatedFrameRunsItsFramesOneAfterAnotherAndAChangeEndsTheRun) {
  Waiter& w = makeWaiter();
  frames(1);
  // The counts build up over the cases: 1 + 1 x 6 = 7, then 7 + 2 x 3 = 13, then 13 + 4 x 3 = 25.
  struct Case {
    int repeat, calls, framesAfter;
  };
  // Each call runs `repeat` whole frames of its delta: the same frames, steps
  // and game time a run of single frames would have.
  for (const Case c : {Case{1, 6, 7}, Case{2, 3, 13}, Case{4, 3, 25}}) {
    SCOPED_TRACE(c.repeat);
    engine().setFrameRepeat(c.repeat);
    frames(c.calls);
    EXPECT_EQ(w.framesSeen, c.framesAfter);
    EXPECT_EQ(engine().clock().frameCount(), static_cast<uint64_t>(c.framesAfter));
  }
  EXPECT_NEAR(engine().clock().gameTime(), 25.0 / 60, 1e-6);

  // Set back to one by a frame of the run: the call ends after that frame.
  struct Stopper : engine::Component {
    void update() override { engine::Engine::current().setFrameRepeat(1); }
  };
  scene().createObject("S")->addComponent<Stopper>();
  engine().setFrameRepeat(8);
  frames(1);
  EXPECT_EQ(w.framesSeen, 26);
  engine().setFrameRepeat(0);
  EXPECT_EQ(engine().frameRepeat(), 1);
}
