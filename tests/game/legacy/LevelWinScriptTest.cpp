/*
 * Feeds the truck's parking script with trigger reports for the volumes it reacts to and checks
 * the parking bar, the win, the warning and the two ways to fail. Parking progress is kept in the
 * fill of two images rather than in a counter, so the tests set and read it there. Reports are
 * direct calls; time passes only where a test runs the clock, which separates effects that come at
 * once from delayed ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Widgets.h"
#include "game/legacy/GamePlayScript.h"
#include "game/legacy/LevelWin_script.h"
#include "platform/store/SettingsStore.h"
#include "support/TruckScreen.h"

namespace {

constexpr const char* kLevelWin = "ParkingZones/Parking1/WinHit/LevelWin";
constexpr const char* kWinHit = "ParkingZones/Parking1/WinHit";
constexpr const char* kBar = "Canvas/GamePlayPanal/ParkingBar";

// The truck's parking script on level 1, with the volumes it reacts to.
class ParkingFinish : public testing_support::TruckScreen {
 protected:
  void SetUp() override {
    TruckScreen::SetUp();
    drive(1);
  }
  game::LevelWin_script& script() { return component<game::LevelWin_script>("PlayerTruck"); }
  engine::Collider& volume(const std::string& path) { return component<engine::BoxCollider>(path); }
  float fill() { return script().InnerParking->fillAmount(); }
  // Sets both images, because the script moves them together and the tests expect them to stay
  // equal.
  void setFill(float f) {
    script().InnerParking->setFillAmount(f);
    script().parking_p_image->setFillAmount(f);
  }
};

TEST_F(ParkingFinish, TheBarIsFullAtThe101stStayAndTheWinComesTwoSecondsLater) {
  script().onTriggerEnter(volume(kLevelWin));
  EXPECT_TRUE(active(kBar));
  // No frame runs between the reports: progress grows per report, not with time.
  for (int report = 1; report <= 100; ++report) script().onTriggerStay(volume(kLevelWin));
  // A hundred steps of 0.01 in single precision stop just short of 1.
  EXPECT_LT(fill(), 1.0f);
  EXPECT_TRUE(active("ParkingZones"));
  script().onTriggerStay(volume(kLevelWin));
  // The last step would overshoot, as nearly 1 plus 0.01 is about 1.01, yet the fill reads exactly
  // 1.
  EXPECT_EQ(fill(), 1.0f);
  EXPECT_EQ(script().parking_p_image->fillAmount(), 1.0f);
  EXPECT_FALSE(active("ParkingZones")) << "the win switches the parking volumes off at once";
  EXPECT_FALSE(active(kBar));

  // Brackets the two-second delay, looking at 1.9 s and at 2.1 s.
  runFor(1.9);
  EXPECT_FALSE(active("Canvas/LevelCompletePanal"));
  runFor(0.2);
  EXPECT_TRUE(active("Canvas/LevelCompletePanal"));
  EXPECT_EQ(platform::SettingsStore::getInt("score"), 500);
  EXPECT_FLOAT_EQ(timeScale(), 0.001f);
}

TEST_F(ParkingFinish, TheProgressLivesInTheFillsUntilTheTruckLeavesTheBay) {
  enum class Volume { LevelWin, WinHit };
  enum class Report { Enter, Exit };
  struct Case {
    const char* what;
    float fillBefore;
    bool barBefore;
    Volume volume;
    Report report;
    float fillAfter;
    bool barAfter;
  };
  // Leaving the bay resets only a bar that has begun to fill: 0.5 goes to 0 and the bar is hidden,
  // while at 0 even a visible bar stays. Leaving just the inner parking volume touches neither.
  const Case cases[] = {
      {"coming back at half fill shows the bar and goes on from half", 0.5f, false, Volume::LevelWin, Report::Enter,
       0.5f, true},
      {"coming back with a full bar shows none", 1.0f, false, Volume::LevelWin, Report::Enter, 1.0f, false},
      {"leaving the parking volume keeps the progress", 0.5f, true, Volume::LevelWin, Report::Exit, 0.5f, true},
      {"leaving the bay empties a started bar", 0.5f, true, Volume::WinHit, Report::Exit, 0.0f, false},
      {"leaving the bay with an empty bar leaves it as it was", 0.0f, true, Volume::WinHit, Report::Exit, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one scene, so each sets fill and bar itself instead of inheriting them from
    // the case before.
    setFill(c.fillBefore);
    object(kBar).setActive(c.barBefore);
    engine::Collider& v = volume(c.volume == Volume::LevelWin ? kLevelWin : kWinHit);
    if (c.report == Report::Enter)
      script().onTriggerEnter(v);
    else
      script().onTriggerExit(v);
    // Exact comparison is fine here, as 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(fill(), c.fillAfter);
    EXPECT_EQ(script().parking_p_image->fillAmount(), c.fillAfter);
    EXPECT_EQ(active(kBar), c.barAfter);
  }
  EXPECT_FALSE(active("Canvas/LevelCompletePanal"));
}

TEST_F(ParkingFinish, ASecondSpeedBreakerShowsTheWarningNoLongerThanTheFirst) {
  const std::string text = "Canvas/GamePlayPanal/SpeedBreakerWarning";
  // This volume belongs to level 4 while level 1 is being driven; that works because the report is
  // handed to the script directly.
  engine::Collider& breaker = volume("Levels/Level4/SpeedBreakers/S1/Warning");
  script().onTriggerEnter(breaker);
  EXPECT_TRUE(active(text));
  runFor(1);
  script().onTriggerEnter(breaker);
  // 1 + 2.4 = 3.4 s after the first breaker, and 3.6 s after the next wait. A delay restarted by
  // the second breaker would have kept the text until 4.5 s.
  runFor(2.4);
  EXPECT_TRUE(active(text));
  runFor(0.2);
  EXPECT_FALSE(active(text)) << "hidden 3.5 s after the first breaker";
  runFor(1.5);
  EXPECT_FALSE(active(text));
}

TEST_F(ParkingFinish, WaterFailsTheLevelWhenTheTruckLeavesItAndNotBefore) {
  engine::Collider& water = volume("Levels/Level1/Water/W1");
  script().onTriggerEnter(water);
  runFor(0.5);
  EXPECT_TRUE(active("Canvas/GamePlayPanal"));
  EXPECT_FALSE(active("Canvas/LevelFailPanal"));

  script().onTriggerExit(water);
  EXPECT_FALSE(active("Canvas/GamePlayPanal"));
  // The fail panel comes between 0.15 and 0.25 s after leaving the water. Until then time runs at
  // full speed, though the play panel is already gone.
  runFor(0.15);
  EXPECT_FALSE(active("Canvas/LevelFailPanal"));
  EXPECT_FLOAT_EQ(timeScale(), 1);
  runFor(0.1);
  EXPECT_TRUE(active("Canvas/LevelFailPanal"));
  EXPECT_FLOAT_EQ(timeScale(), 0.001f);
}

TEST_F(ParkingFinish, AFailVolumeFailsTheLevelAtOnce) {
  script().onTriggerEnter(volume("Levels/Level1/FailHit"));
  // No frame has run since the report, so panel and time scale change within the call itself.
  EXPECT_TRUE(active("Canvas/LevelFailPanal"));
  EXPECT_FALSE(active("Canvas/GamePlayPanal"));
  EXPECT_FLOAT_EQ(timeScale(), 0.001f);
  EXPECT_EQ(platform::SettingsStore::getInt("score"), 0);
}

}  // namespace
