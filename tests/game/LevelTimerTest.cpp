#include <gtest/gtest.h>

#include "game/level/TimeManager.h"
#include "support/LevelFixture.h"

using game::TimeManager;

namespace {

class LevelTimer : public testing_support::LevelTest {
 protected:
  // A countdown on the gameplay scene for saved level `index`.
  TimeManager& timer(int32_t index, int32_t sceneMins = 0, float sceneSecs = 0) {
    progress(0, index);
    build();
    engine::GameObject* o = make("Timer", false);
    auto* t = o->addComponent<TimeManager>();
    t->mins = sceneMins;
    t->secs = sceneSecs;
    t->timetext = make("Timer/Clock")->addComponent<engine::Text>();
    t->rem_Text1 = make("Timer/Spent1")->addComponent<engine::Text>();
    t->rem_Text2 = make("Timer/Spent2")->addComponent<engine::Text>();
    o->setActive(true);
    return *t;
  }
  void fresh() {
    TearDown();
    SetUp();
  }
};

}  // namespace

TEST_F(LevelTimer, EachLevelStartsFromItsLimitAndLevelsPastTheTableKeepTheScenes) {
  struct Case {
    int32_t level, sceneMins;
    float sceneSecs;
    int32_t mins;
    float secs;
    const char* firstShown;
  } cases[] = {{0, 0, 0, 3, 10, "03:09"},  {4, 0, 0, 3, 20, "03:19"},   {12, 0, 0, 4, 50, "04:49"},
               {29, 0, 0, 6, 20, "06:19"}, {30, 7, 30, 7, 30, "07:29"}, {45, 2, 5, 2, 5, "02:04"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    fresh();
    TimeManager& t = timer(c.level, c.sceneMins, c.sceneSecs);
    frames(1);
    EXPECT_EQ(t.startMin, c.mins);
    EXPECT_EQ(t.startSec, c.secs);
    EXPECT_EQ(t.timetext->text(), c.firstShown);
    EXPECT_EQ(t.rem_Text1->text(), "00:0");
    EXPECT_EQ(t.rem_Text2->text(), t.rem_Text1->text());
  }
}

TEST_F(LevelTimer, ThreeTenRunsOutAfter183SecondsOfGameTimeExactlyOnce) {
  TimeManager& t = timer(0);
  const double startedAt = engine::Time::time();  // its first frame counts down from here
  double upAt = -1;
  std::vector<std::string> seen;
  for (int i = 0; i < 200 * 60 && upAt < 0; ++i) {
    frames(1);
    if (seen.empty() || seen.back() != t.timetext->text()) seen.push_back(t.timetext->text());
    if (shown("Ui/TimeUp")) upAt = engine::Time::time() - startedAt;
  }
  // Each of the four parts ends on the frame that crosses its second, so up to a frame late.
  EXPECT_NEAR(upAt, 183 + 2.0 / 60, 2.0 / 60);
  EXPECT_EQ(t.mins, -1);
  EXPECT_EQ(t.secs, 59);
  EXPECT_EQ(t.timetext->text(), "0-1:59");
  // A minute runs 59 down to 1; the seconds never show 00 while time is left.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "02:00"), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "02:59"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "00:01"), 1);
  // Time runs on behind the panel once the rate-us sequence or a resume lifts the scale.
  engine::Time::setTimeScale(1);
  runFor(130);
  EXPECT_EQ(count("analytics", "name", "TimeUp0"), 1);
}

TEST_F(LevelTimer, TheSpentFiguresAreComponentWiseDifferences) {
  TimeManager& t = timer(0);  // 3:10
  runFor(39.5);               // 9 s of the first part minute, then 30.5 of the next: 2:28.5 left
  EXPECT_EQ(t.timetext->text(), "02:28");
  EXPECT_EQ(t.rem_Text1->text(), "01:18");  // |3 - 2| and |10 - 28|
}

TEST_F(LevelTimer, PauseHoldsTheClockToTheEyeAndResumeGoesOnFromThere) {
  TimeManager& t = timer(1);
  runFor(5.5);
  std::string before = t.timetext->text();
  controls->PauseBtnClicked();
  runFor(60);
  EXPECT_EQ(t.timetext->text(), before);
  controls->ResumeBtnClicked();
  runFor(2);
  EXPECT_NE(t.timetext->text(), before);
}
