/*
 * Tests the ad service through what a player would see and what the engine's transcript records.
 * The fixture starts an empty scene with an in-memory store and a screen that can ask for a
 * rewarded video. A typical test sets availability, pacing or a script, starts the ads, makes a
 * request and lets frames pass before it looks at the scene, the service's state and the logged
 * events. Time is moved on by running frames, and calendar time, where it matters, comes from a
 * clock the test installs. The service is reached through static calls, so table cases that need a
 * clean start call fresh().
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Widgets.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/clock/ManualWallClock.h"
#include "platform/effects/OutsideEffects.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/ServiceScreen.h"

using platform::AdFormat;
using platform::AdNetwork;
using platform::AdService;
using platform::BannerSlot;

using testing_support::ServiceScreen;

class Ads : public testing_support::EngineTest {
 protected:
  // The memory store goes in before the scene starts, so coins begin from nothing and no settings
  // come from disk. The offline panel is switched off here so that finding it on later proves that
  // a request turned it on.
  void SetUp() override {
    EngineTest::SetUp();
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    start("Empty");
    engine::GameObject* o = scene().createObject("Store");
    screen_ = o->addComponent<ServiceScreen>();
    screen_->offlinePanel = scene().createObject("Offline");
    screen_->offlinePanel->setActive(false);
  }

  // A new engine, store and screen for the next case of a table.
  void fresh() {
    // GoogleTest runs SetUp() once for a whole test, not once for each row of a table. Without
    // this, coins and transcript lines of one case would count in the next. screen_ points to a
    // new component afterwards, so no pointer into the old scene may be kept across the call.
    TearDown();
    SetUp();
  }
  // Presses a button as a player could: it must exist, be active with all its parents and accept
  // input. A failed ASSERT leaves this helper only, not the test that called it. The frame at the
  // end lets the click take effect before the caller looks.
  void press(const std::string& path) {
    engine::GameObject* o = scene().find(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    auto* b = o->getComponent<engine::Button>();
    ASSERT_TRUE(b && b->interactable()) << path << " cannot be pressed";
    b->click();
    frames(1);
  }
  std::vector<std::string> logLines() {
    std::vector<std::string> out;
    for (const auto& e : engine().transcript().events())
      if (e.type == "log") out.push_back(e.text("text"));
    return out;
  }
  // Each event becomes one JSON text of all its fields, so a comparison covers the whole event: an
  // extra field or another field order fails as well.
  std::vector<std::string> adEvents() {
    std::vector<std::string> out;
    for (const auto& e : engine().transcript().events())
      if (e.type == "ad") out.push_back(engine::Value(e.fields).toJson());
    return out;
  }

  // Owned by the scene through its object, so it is good only until the scene is replaced.
  ServiceScreen* screen_ = nullptr;
};

TEST_F(Ads, TheRewardedVideoRequestGrantsTheRewardOnlyForAVideoWatchedToItsEnd) {
  // One row per way a request can end. Where offline is true no video appears, so watchSeconds is
  // not used. The second row shows that a script of Unavailable wins over an availability of
  // Ready.
  struct Case {
    const char* what;
    platform::AdAvailability availability;
    platform::RewardedScript script;
    double watchSeconds;  // before the player presses close; < 0: the script closes it
    bool offline;
    std::vector<std::string> lines;
    int32_t coins;
  };
  // The watching times lie on both sides of the video's end: closing after 5 seconds earns
  // nothing, closing after 15.1 seconds earns the 500 coins.
  const Case cases[] = {
      {"no video ready", platform::AdAvailability::None, platform::RewardedScript::Player, 0, true, {}, 0},
      {"scripted as unavailable", platform::AdAvailability::Ready, platform::RewardedScript::Unavailable, 0, true, {},
       0},
      {"closed early", platform::AdAvailability::Ready, platform::RewardedScript::Player, 5, false,
       {"Closed rewarded from: HouseAds -> Completed False"}, 0},
      {"watched to the end", platform::AdAvailability::Ready, platform::RewardedScript::Player, 15.1, false,
       {"Closed rewarded from: HouseAds -> Completed True"}, 500},
      {"scripted early", platform::AdAvailability::Ready, platform::RewardedScript::Early, -1, false,
       {"Closed rewarded from: HouseAds -> Completed False"}, 0},
      {"scripted to completion", platform::AdAvailability::Ready, platform::RewardedScript::Complete, -1, false,
       {"Closed rewarded from: HouseAds -> Completed True"}, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    AdService::configure(c.availability);
    AdService::scriptRewarded(c.script);
    AdService::startAds();
    screen_->GetCash();
    frames(1);
    EXPECT_EQ(screen_->offlinePanel->activeSelf(), c.offline);
    if (!c.offline) {
      if (c.watchSeconds >= 0) {
        EXPECT_EQ(AdService::fullScreenShown(), std::optional<AdFormat>(AdFormat::Rewarded));
        runFor(c.watchSeconds);
        press("AdRewarded/Close");
      } else {
        // A scripted video gets no press at all: within these 16 seconds it has to close by
        // itself, whether the script ends it early or lets it finish.
        runFor(16);
      }
      EXPECT_FALSE(AdService::fullScreenShown());
      EXPECT_FALSE(scene().find("AdRewarded"));
    }
    EXPECT_EQ(logLines(), c.lines);
    EXPECT_EQ(game::PlayerPrefsHandler::CoinsPrice(), c.coins);
  }
}

TEST_F(Ads, TwoCompletedVideosInARowGiveAThousandCoins) {
  AdService::scriptRewarded(platform::RewardedScript::Complete);
  AdService::startAds();
  for (int i = 0; i < 2; ++i) {
    // On the second pass this proves that another video is ready once the first has closed;
    // without one, GetCash() would bring no reward and the sum would stop at 500.
    ASSERT_TRUE(AdService::rewardedAdReady());
    screen_->GetCash();
    runFor(16);
  }
  EXPECT_EQ(game::PlayerPrefsHandler::CoinsPrice(), 1000);
}

TEST_F(Ads, TheBannerMovesBetweenItsSlotsHidesAndOutlastsASceneChange) {
  AdService::startAds();
  struct Step {
    std::function<void()> request;
    std::optional<BannerSlot> shown;
    engine::Vec2 size;  // of the banner view
  };
  // The steps build on each other, so their order matters. Asking for TopLeftBox twice must not
  // create a second view, showing after hiding must work again, and the last step changes the
  // scene without any new request for the banner.
  const Step steps[] = {
      {[] { AdService::showBannerAd(BannerSlot::TopLeft); }, BannerSlot::TopLeft, {910, 112}},
      {[] { AdService::showBannerAd(BannerSlot::TopLeftBox); }, BannerSlot::TopLeftBox, {375, 312}},
      {[] { AdService::showBannerAd(BannerSlot::TopLeftBox); }, BannerSlot::TopLeftBox, {375, 312}},
      {[] { AdService::hideBannerAd(); }, std::nullopt, {}},
      {[] { AdService::showBannerAd(BannerSlot::TopLeft); }, BannerSlot::TopLeft, {910, 112}},
      {[this] { engine().scenes().load("Other"); }, BannerSlot::TopLeft, {910, 112}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i].request();
    frames(1);
    EXPECT_EQ(AdService::bannerShown(), steps[i].shown);
    std::vector<engine::GameObject*> views;
    // Counting the views among the roots, rather than finding just one, catches an old banner left
    // behind when the slot changes.
    for (engine::GameObject* r : scene().roots())
      if (r->name() == "AdBanner") views.push_back(r);
    ASSERT_EQ(views.size(), steps[i].shown ? 1u : 0u);
    if (steps[i].shown) {
      engine::UiBox box = views[0]->getComponent<engine::UiRect>()->box();
      EXPECT_EQ(box.min, (engine::Vec2{0, 0}));
      EXPECT_EQ(box.size, steps[i].size);
    }
  }
  EXPECT_EQ(scene().name(), "Other");
}

TEST_F(Ads, ABannerAppearsOnceLoadedAndNeverWhenTheNetworkHasNone) {
  AdService::configure(platform::AdAvailability::Slow);
  AdService::startAds();
  AdService::showBannerAd(BannerSlot::TopLeft);
  // The request is made once and remembered: nothing shows after 0.5 seconds, and the banner is
  // there after 1.1 seconds in all, without a second call.
  runFor(0.5);
  EXPECT_FALSE(AdService::bannerShown());
  runFor(0.6);
  EXPECT_EQ(AdService::bannerShown(), BannerSlot::TopLeft);
  EXPECT_TRUE(scene().find("AdBanner"));

  // Availability that changes while a banner is up takes effect by the next frame: the view is
  // removed, not just refused at the next request.
  AdService::configure(platform::AdAvailability::None);
  frames(1);
  EXPECT_FALSE(AdService::bannerShown());
  EXPECT_FALSE(scene().find("AdBanner"));
}

TEST_F(Ads, AnInterstitialCanBeClosedAfterItsCountdownInRealTimeAndThenLoadsAgain) {
  AdService::configure(platform::AdAvailability::Slow);
  AdService::startAds();
  // The first request comes too early and is not queued: it is logged as "not ready", and the ad
  // appears only when asked for again after loading.
  AdService::showInterstitialAd(AdNetwork::AdMob);  // still loading
  runFor(4.1);
  // At this scale five seconds of frames add only 0.0005 seconds of scaled time, so a countdown
  // that followed game time would still stand at 5 below.
  engine().clock().setTimeScale(0.0001f);  // a level outcome's pause: the countdown runs on
  AdService::showInterstitialAd(AdNetwork::AdMob);
  AdService::showInterstitialAd(AdNetwork::AppLovin);  // one is on screen already
  frames(1);
  auto* close = scene().find("AdInterstitial/Close")->getComponent<engine::Button>();
  EXPECT_FALSE(close->interactable());
  EXPECT_EQ(scene().find("AdInterstitial/Countdown")->getComponent<engine::Text>()->text(), "You can close this in 5");
  runFor(5);
  EXPECT_TRUE(close->interactable());
  press("AdInterstitial/Close");
  EXPECT_FALSE(AdService::fullScreenShown());
  AdService::showInterstitialAd(AdNetwork::EngineNetwork);  // reloading after the show
  // The whole list is compared, so it also proves that the refused second network left just its
  // "busy" line and that closing was recorded once.
  EXPECT_EQ(adEvents(), (std::vector<std::string>{
                            R"({"request":"start","network":"HouseAds"})",
                            R"({"request":"interstitial","network":"AdMob","result":"not ready"})",
                            R"({"request":"interstitial","network":"AdMob","result":"shown"})",
                            R"({"request":"interstitial","network":"AppLovin","result":"busy"})",
                            R"({"event":"interstitial closed"})",
                            R"({"request":"interstitial","network":"EngineNetwork","result":"not ready"})",
                        }));
}

TEST_F(Ads, TheCountdownTextClearsOnTheFrameTheCloseButtonStartsToWork) {
  AdService::configure(platform::AdAvailability::Ready);
  AdService::startAds();
  AdService::showInterstitialAd(AdNetwork::AdMob);
  frames(1);
  auto* close = scene().find("AdInterstitial/Close")->getComponent<engine::Button>();
  // Both pointers are kept through the loop, as the ad's view stays until Close is pressed. As
  // long as there is text the button must refuse input; on the first frame without text it must
  // work.
  auto* text = scene().find("AdInterstitial/Countdown")->getComponent<engine::Text>();
  // Frame by frame, so the frame where rounding noise sits just short of the
  // skip time is among them.
  for (int frame = 0; frame < 60 * 6 && !text->text().empty(); ++frame) {
    // The loop is bounded at 360 frames, six seconds, so a countdown that never clears fails at
    // the checks below instead of running for ever.
    EXPECT_FALSE(close->interactable()) << "frame " << frame << ": " << text->text();
    frames(1);
  }
  EXPECT_EQ(text->text(), "");
  EXPECT_TRUE(close->interactable());
  press("AdInterstitial/Close");
  EXPECT_FALSE(AdService::fullScreenShown());
}

TEST_F(Ads, NothingIsReadyBeforeTheAdsStartAndTheAppOpenAdCanBeScripted) {
  EXPECT_FALSE(AdService::rewardedAdReady());
  EXPECT_FALSE(AdService::appOpenAdReady());
  // A banner request before the start shows nothing, but it still leaves a "not started" event in
  // the transcript.
  AdService::showBannerAd(BannerSlot::TopLeft);
  frames(1);
  EXPECT_FALSE(AdService::bannerShown());
  EXPECT_EQ(adEvents().back(), R"({"request":"banner","slot":"TopLeft","kind":"standard","result":"not started"})");

  AdService::startAds();
  AdService::scriptAppOpen(platform::AppOpenScript::Unready);
  // The script decides readiness at once, with no frame in between, and can be changed again after
  // the ads have started.
  EXPECT_FALSE(AdService::appOpenAdReady());
  AdService::scriptAppOpen(platform::AppOpenScript::Ready);
  ASSERT_TRUE(AdService::appOpenAdReady());
  AdService::showAppOpenAd();
  frames(1);
  EXPECT_TRUE(scene().find("AdAppOpen"));
  EXPECT_FALSE(AdService::appOpenAdReady());  // it is on screen
}

TEST_F(Ads, AFullScreenAdOutlastsASceneChangeButTheCloseCallOfAScreenThatWentIsDropped) {
  AdService::startAds();
  bool called = false;
  // The callback is handed over while the first scene is still loaded. The ad itself goes on in
  // the new scene and is recorded as completed, yet the callback must not run, since the screen it
  // would act on is gone.
  AdService::showRewardedAd([&](bool, const std::string&) { called = true; });
  engine().scenes().load("Other");
  frames(1);
  ASSERT_TRUE(scene().find("AdRewarded"));
  runFor(16);
  press("AdRewarded/Close");
  EXPECT_FALSE(called);
  EXPECT_EQ(adEvents().back(), R"({"event":"rewarded closed","completed":true,"network":"HouseAds",)"
                               R"("callback":"dropped: the screen that asked is gone"})");
}

TEST_F(Ads, APromotionOpensItsGamesStorePage) {
  AdService::startAds();
  AdService::showBannerAd(BannerSlot::TopLeft);
  frames(1);
  press("AdBanner");
  std::string url;
  // The loop keeps the last url event, the one that the press on the banner has just caused.
  for (const auto& e : engine().transcript().events())
    if (e.type == "url") url = e.text("url");
  EXPECT_EQ(url, "https://store.moorlandworks.example/apps/ridgeline-rescue");
}

// Paced, the house network fills interstitials as a real network does: none
// in the first two minutes, then one per three minutes, none for two minutes
// after a rewarded video; a request it does not fill says "paced" and shows
// nothing. Rewarded videos always fill.
TEST_F(Ads, PacedInterstitialsFillAtMostOncePerThreeMinutesAndNeverJustAfterStartOrARewardedVideo) {
  auto dir = std::filesystem::temp_directory_path() / ("trekmoor-pacing-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AdService::configure(platform::AdAvailability::Slow, platform::AdPacing((dir / "pacing.json").string()));
  AdService::startAds();
  // Makes one request and returns its event. The event is read before the ad is closed, because
  // closing adds an event of its own that would then be the last. Closing here also leaves the
  // screen free, so the next request cannot be answered with "busy".
  auto ask = [&] {
    AdService::showInterstitialAd(AdNetwork::AdMob);
    frames(1);
    std::string last = adEvents().back();
    if (AdService::fullScreenShown()) {
      runFor(5.1, 0.25);
      press("AdInterstitial/Close");
    }
    return last;
  };
  const std::string paced = R"({"request":"interstitial","network":"AdMob","result":"paced"})";
  const std::string shown = R"({"request":"interstitial","network":"AdMob","result":"shown"})";
  // Ten seconds are enough for a slow ad to load, so the refusal has to read "paced" and not "not
  // ready". The next requests come at about 110 seconds, still inside the first two minutes, and
  // at about 121 seconds, just past them.
  runFor(10, 0.25);
  EXPECT_EQ(ask(), paced) << "loaded, but in the first two minutes";
  runFor(100, 0.25);
  EXPECT_EQ(ask(), paced);
  runFor(11, 0.25);
  EXPECT_EQ(ask(), shown) << "two minutes after the start";
  // With the five seconds the ad was up, this is about 125 seconds after the last show, so it is
  // refused; the 60 seconds that follow bring it past the 180 needed.
  runFor(120, 0.25);
  EXPECT_EQ(ask(), paced) << "within three minutes of the last";
  runFor(60, 0.25);
  EXPECT_EQ(ask(), shown) << "three minutes after the last";
  EXPECT_FALSE(AdService::fullScreenShown());

  // This wait outlasts the three minutes since the last interstitial, so the refusal after the
  // video can come only from the video.
  runFor(200, 0.25);
  bool completed = false;
  platform::AdService::scriptRewarded(platform::RewardedScript::Complete);
  ASSERT_TRUE(AdService::rewardedAdReady());
  AdService::showRewardedAd([&](bool done, const std::string&) { completed = done; });
  runFor(16, 0.25);
  EXPECT_TRUE(completed) << "the player asked for it: never paced";
  EXPECT_EQ(ask(), paced) << "just after a rewarded video";
  runFor(120, 0.25);
  EXPECT_EQ(ask(), shown) << "two minutes after the rewarded video";
  std::filesystem::remove_all(dir);
}

// The app-open ad: never in the first run on a machine, then at most once
// per four hours of calendar time, remembered across runs in its file.
TEST_F(Ads, APacedAppOpenAdNeverFillsOnTheFirstRunThenOncePerFourHours) {
  auto dir = std::filesystem::temp_directory_path() / ("trekmoor-appopen-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string record = (dir / "pacing.json").string();
  const int64_t start = 1798000000;
  // Plays one run of the game at a given calendar time. fresh() discards the engine and the store,
  // so only the record file carries knowledge from one run to the next. The clock is installed
  // before the pacing is configured, so the pacing has the run's time from the start.
  auto run = [&](int64_t at) {
    fresh();
    platform::WallClock::install(std::make_unique<platform::ManualWallClock>(at, false));
    AdService::configure(platform::AdAvailability::Ready, platform::AdPacing(record));
    AdService::startAds();
    EXPECT_TRUE(AdService::appOpenAdReady()) << "loaded; the pacing decides at the show";
    AdService::showAppOpenAd();
    frames(1);
    bool filled = AdService::fullScreenShown().has_value();
    // A refused ad is still logged, as "paced", though the service called itself ready just
    // before.
    EXPECT_EQ(adEvents().back(), std::string(R"({"request":"app open","result":")") + (filled ? "shown" : "paced") +
                                     R"("})");
    return filled;
  };
  // The second run fills, at start + 60. At start + 3600 only 3540 seconds have passed since then,
  // so the ad is refused. At start + 60 + 14400 exactly four hours have passed, and that is
  // already enough.
  EXPECT_FALSE(run(start)) << "the first run on this machine";
  EXPECT_TRUE(run(start + 60)) << "the next run";
  EXPECT_FALSE(run(start + 3600)) << "an hour later";
  EXPECT_TRUE(run(start + 60 + 4 * 3600)) << "four hours after the last";
  // By the next run the last ad lies 21540 seconds back, more than four hours, so a readable
  // record would have let it fill. The run after it fills one second later: the refused run wrote
  // a usable record again and did not count as a show.
  std::ofstream(record) << "{ not json";
  EXPECT_FALSE(run(start + 10 * 3600)) << "an unreadable record counts as a first run";
  EXPECT_TRUE(run(start + 10 * 3600 + 1));
  // The manual clock was installed for the whole process, so it has to be replaced here or later
  // tests would read a time that this test chose.
  platform::WallClock::installDefault();
  std::filesystem::remove_all(dir);
}

TEST_F(Ads, WhileTheOutsideEffectsAreHeldNoRequestIsMadeAndARewardedVideoClosesUnwatched) {
  AdService::startAds();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
  frames(1);
  // Taken once the banner is up, so any ad event written during the hold changes the count.
  size_t before = adEvents().size();
  platform::OutsideEffects::hold(true);
  const std::function<void()> requests[] = {
      [] { AdService::showBannerAd(BannerSlot::TopLeft); },
      [] { AdService::hideBannerAd(); },
      [] { AdService::showInterstitialAd(AdNetwork::AdMob); },
      [] { AdService::showAppOpenAd(); },
      [] { platform::sendAnalyticsEvent("GameComplete0"); },
  };
  for (const auto& request : requests) request();
  int closes = 0;
  // Starts as true, so finding it false later proves that the callback ran and reported an
  // unwatched video.
  bool completed = true;
  AdService::showRewardedAd([&](bool done, const std::string&) {
    ++closes;
    completed = done;
  });
  // The frame passes with the hold still on, so a callback counts whether it comes at once or a
  // frame later; a second one would raise closes to 2.
  frames(1);
  platform::OutsideEffects::hold(false);
  EXPECT_EQ(adEvents().size(), before);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(completed);
  for (const auto& e : engine().transcript().events()) EXPECT_NE(e.type, "analytics");
  // The banner asked for before stays; nothing full-screen came.
  EXPECT_EQ(AdService::bannerShown(), BannerSlot::TopLeftBox);
  EXPECT_EQ(AdService::fullScreenShown(), std::nullopt);
  // Let go, the requests reach the network again.
  AdService::showInterstitialAd(AdNetwork::AdMob);
  EXPECT_EQ(AdService::fullScreenShown(), AdFormat::Interstitial);
}
