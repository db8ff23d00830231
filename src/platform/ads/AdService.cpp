// State of the ads of one engine, its frame-end upkeep (views, countdowns,
// scripted closes) and the requests.
#include "platform/ads/AdService.h"

#include <cmath>

#include "engine/core/Handle.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "platform/ads/AdBanner.h"
#include "platform/ads/AdOverlay.h"
#include "platform/effects/OutsideEffects.h"
#include "platform/links/Links.h"

namespace platform {

namespace {

// The full-screen ad now running. It holds all that is needed to rebuild the view in another scene
// and to settle the close call, so the ad does not depend on its view.
struct FullScreen {
  AdFormat format;
  double shownAt;
  RewardedClosed onClosed;
  uint64_t sceneSerial;  // the scene of the screen that asked
  int32_t promotion;
};

// bannerWanted and fullScreen say what should be on screen; the two view handles only follow them.
// Requests change the former, and upkeep brings the views into line at the end of the frame.
struct State {
  HouseAdNetwork network{AdAvailability::Ready};
  bool started = false;
  std::optional<BannerSlot> bannerWanted;
  int32_t bannerPromotion = 0;
  std::optional<FullScreen> fullScreen;
  uint64_t sceneSerial = 0;
  engine::Handle<AdBanner> bannerView;
  engine::Handle<AdOverlay> overlayView;
  bool warnedLinks = false;
};

// One state for the process, made on first use; attachTo replaces its contents for each engine.
State& state() {
  static State s;
  return s;
}

double now() { return engine::Time::realtimeSinceStartup(); }

void record(engine::Value::Object fields) {
  if (engine::Engine* e = engine::Engine::currentOrNull()) e->transcript().record("ad", std::move(fields));
}

// Hidden and renamed at once, so a view built in its place this frame is the
// only one a path finds.
void dropView(engine::Component* view) {
  // A view already being destroyed is left alone, so it is not renamed a second time.
  if (!view || view->gameObject().destroyPending()) return;
  engine::GameObject& o = view->gameObject();
  o.setActive(false);
  o.setName(o.name() + " (closed)");
  o.scene().destroy(o);
}

double elapsed(const FullScreen& f) { return now() - f.shownAt; }

double minimumSeconds(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return HouseAdNetwork::kInterstitialSkip;
    case AdFormat::AppOpen: return HouseAdNetwork::kAppOpenSkip;
    default: return HouseAdNetwork::kRewardedLength;
  }
}

// Whole seconds before the ad may be closed (or its reward is earned), read so
// that 12.0000001 of rounding noise is still 12. The countdown text and the
// close button both go by this, so the text never clears a frame before the
// button works.
int wholeSecondsLeft(const FullScreen& f) {
  // An interstitial 0.3 s old gives ceil(4.7) = 5, and at exactly 5 s gives 0. Later the result
  // goes below zero, so callers compare with 0 rather than test for equality.
  return static_cast<int>(std::ceil(minimumSeconds(f.format) - elapsed(f) - 1e-6));
}

bool minimumSeen(const FullScreen& f) { return wholeSecondsLeft(f) <= 0; }

// Ends the running ad; the caller must have checked that there is one, as the optional is
// dereferenced at once. Everything is taken out of the state and the network is told before the
// close call runs, so that call finds no ad in progress and may ask for another.
void finish(bool completed) {
  State& s = state();
  FullScreen f = std::move(*s.fullScreen);
  s.fullScreen.reset();
  s.network.closed(f.format, now());
  dropView(s.overlayView.get());
  s.overlayView.reset();
  engine::Value::Object fields{{"event", std::string(formatName(f.format)) + " closed"}};
  if (f.format == AdFormat::Rewarded) {
    fields.emplace_back("completed", completed);
    fields.emplace_back("network", HouseAdNetwork::kName);
  }
  // The serial grows by one with each scene change: a video asked for at serial 3 and closed at
  // serial 4 is recorded as dropped, and its callback, which may refer to objects of the old
  // scene, is not run.
  bool screenGone = f.sceneSerial != s.sceneSerial;
  if (f.onClosed && screenGone) fields.emplace_back("callback", "dropped: the screen that asked is gone");
  record(std::move(fields));
  // Last, because the callback may start a new ad and so change the state.
  if (f.onClosed && !screenGone) f.onClosed(completed, HouseAdNetwork::kName);
}

std::string countdown(const FullScreen& f) {
  int left = wholeSecondsLeft(f);
  if (f.format == AdFormat::Rewarded) return left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
  return left > 0 ? "You can close this in " + std::to_string(left) : "";
}

// At the end of every frame: scripted closes, and views that match the state
// in whatever scene is active now.
void upkeep(engine::Engine& e) {
  State& s = state();
  if (s.fullScreen && s.fullScreen->format == AdFormat::Rewarded) {
    // Early closes the video at the first frame end after it was shown; Complete waits until the
    // full length has passed. The other scripts do nothing here. This comes before the scene
    // check, so scripted closes work without an active scene.
    RewardedScript script = s.network.rewardedScript();
    if (script == RewardedScript::Early) finish(false);
    else if (script == RewardedScript::Complete && minimumSeen(*s.fullScreen))
      finish(true);
  }
  engine::Scene* scene = e.activeScene();
  if (!scene) return;

  std::optional<BannerSlot> banner = AdService::bannerShown();
  AdBanner* bv = s.bannerView.get();
  // A banner view has a fixed slot, so a move from TopLeft to TopLeftBox drops the view and builds
  // another below.
  if (bv && (!banner || bv->slot() != *banner)) {
    dropView(bv);
    s.bannerView.reset();
    bv = nullptr;
  }
  // Also reached when the old view went away with its scene, so "banner shown" is recorded once
  // for each view built, not once for each request.
  if (banner && !bv) {
    s.bannerView = AdBanner::build(*scene, *banner, s.bannerPromotion);
    record({{"event", "banner shown"}, {"slot", slotName(*banner)}});
  }

  if (s.fullScreen) {
    AdOverlay* ov = s.overlayView.get();
    if (!ov) s.overlayView = ov = AdOverlay::build(*scene, s.fullScreen->format, s.fullScreen->promotion);
    // A rewarded video can be closed at any time, at the cost of its reward; the other formats
    // hold the button back until their minimum time is over.
    bool closable = s.fullScreen->format == AdFormat::Rewarded || minimumSeen(*s.fullScreen);
    ov->show(countdown(*s.fullScreen), closable);
  }
}

// Shows a full-screen ad if one is ready and none is on screen.
bool showFullScreen(AdFormat format, engine::Value::Object request, RewardedClosed onClosed) {
  State& s = state();
  // The first reason that applies is the one recorded. Pacing is asked last, so "paced" means an
  // ad was loaded and would otherwise have shown.
  std::string result = !s.started ? "not started"
                       : s.fullScreen ? "busy"
                       : !s.network.ready(format, now()) ? "not ready"
                       : !s.network.fills(format, now()) ? "paced"
                                                         : "shown";
  request.emplace_back("result", result);
  record(std::move(request));
  if (result != "shown") return false;
  s.network.shown(format, now());
  // Only the state is set here; the overlay appears when upkeep next runs. The promotion is drawn
  // only for an ad that shows, so refused requests do not use up a turn.
  s.fullScreen = FullScreen{format, now(), std::move(onClosed), s.sceneSerial, s.network.nextPromotion()};
  return true;
}

}  // namespace

void AdService::attachTo(engine::Engine& e) {
  // The state is reset before the hooks are added, so nothing from an earlier engine, such as a
  // wanted banner or a pending close call, carries over.
  state() = State{};
  e.onSceneChange([] { ++state().sceneSerial; });
  e.onFrameEnd([&e] { upkeep(e); });
}

// A new network of that availability, keeping the run's scripts; one that
// had started starts loading afresh.
void AdService::configure(AdAvailability availability, AdPacing pacing) {
  State& s = state();
  HouseAdNetwork network(availability, std::move(pacing));
  network.setRewardedScript(s.network.rewardedScript());
  network.setAppOpenScript(s.network.appOpenScript());
  s.network = network;
  // Starting again also restarts the pacing's quiet time. Before startAds the new network stays
  // idle, and startAds will start it.
  if (s.started) s.network.start(now());
}

void AdService::scriptRewarded(RewardedScript script) { state().network.setRewardedScript(script); }
void AdService::scriptAppOpen(AppOpenScript script) { state().network.setAppOpenScript(script); }

void AdService::startAds() {
  State& s = state();
  // A second start would begin all loading times and the quiet time afresh, so repeated calls are
  // ignored.
  if (s.started) return;
  s.started = true;
  s.network.start(now());
  record({{"request", "start"}, {"network", HouseAdNetwork::kName}});
}

void AdService::showBannerAd(BannerSlot slot, BannerKind) {
  if (OutsideEffects::held()) return;
  State& s = state();
  record({{"request", "banner"}, {"slot", slotName(slot)}, {"kind", "standard"},
          {"result", s.started ? "accepted" : "not started"}});
  if (!s.started) return;
  // Asking again for the same slot keeps the current picture. A different slot, or any slot after
  // hideBannerAd, takes the next promotion.
  if (s.bannerWanted != slot) s.bannerPromotion = s.network.nextPromotion();
  s.bannerWanted = slot;
}

void AdService::hideBannerAd() {
  if (OutsideEffects::held()) return;
  record({{"request", "hide banner"}});
  state().bannerWanted.reset();
}

void AdService::showInterstitialAd(AdNetwork preferred) {
  if (OutsideEffects::held()) return;
  // The preferred network is only written to the transcript; the house network serves the ad
  // whichever is named.
  showFullScreen(AdFormat::Interstitial, {{"request", "interstitial"}, {"network", networkName(preferred)}}, {});
}

bool AdService::rewardedAdReady() { return state().started && state().network.ready(AdFormat::Rewarded, now()); }

void AdService::showRewardedAd(RewardedClosed onClosed) {
  if (OutsideEffects::held()) {
    // The caller still gets its answer while effects are held, so a screen waiting for the close
    // call is not left hanging.
    if (onClosed) onClosed(false, HouseAdNetwork::kName);
    return;
  }
  // onClosed is passed as a copy, which keeps this one callable when the request is refused. If
  // the ad is shown, finish answers later instead, so the two paths never both call.
  if (!showFullScreen(AdFormat::Rewarded, {{"request", "rewarded"}}, onClosed) && onClosed)
    onClosed(false, HouseAdNetwork::kName);
}

// Tells whether an ad is loaded, not whether it will fill: the pacing is consulted only when
// showAppOpenAd makes the request.
bool AdService::appOpenAdReady() { return state().started && state().network.ready(AdFormat::AppOpen, now()); }

void AdService::showAppOpenAd() {
  if (OutsideEffects::held()) return;
  showFullScreen(AdFormat::AppOpen, {{"request", "app open"}}, {});
}

std::optional<BannerSlot> AdService::bannerShown() {
  State& s = state();
  // A banner is never marked as shown in the network, so once loaded it stays ready. With slow
  // loading, a banner wanted at the start appears after about 1 s.
  if (!s.bannerWanted || !s.network.ready(AdFormat::Banner, now())) return std::nullopt;
  return s.bannerWanted;
}

std::optional<AdFormat> AdService::fullScreenShown() {
  const auto& f = state().fullScreen;
  return f ? std::optional<AdFormat>(f->format) : std::nullopt;
}

void AdService::closeFullScreen() {
  State& s = state();
  if (!s.fullScreen) return;
  bool rewarded = s.fullScreen->format == AdFormat::Rewarded;
  bool seen = minimumSeen(*s.fullScreen);
  // At 3 s an interstitial ignores the click, while a rewarded video closes as not completed; from
  // 15 s on the video closes as completed.
  if (!rewarded && !seen) return;
  finish(rewarded && seen);
}

void AdService::openPromotion(int32_t index) {
  record({{"event", "promotion clicked"}, {"index", index}});
  Links::openPromotedGame(index);
}

PromotedGame AdService::promotion(int32_t index) {
  try {
    const auto& games = Links::catalog().promotedGames;
    if (index >= 0 && index < static_cast<int32_t>(games.size())) return games[index];
  } catch (const engine::ContentError& e) {
    // Warned once per engine, since every ad view built asks again.
    if (!state().warnedLinks) engine::Log::warning("the house ads show no promotion: " + e.message);
    state().warnedLinks = true;
  }
  return {"Trekmoor", "", "", ""};
}

std::string AdService::requestOf(const engine::TranscriptEvent& e) {
  if (e.type != "ad") return "";
  std::string out = e.text("request");
  // Reads back the field names written by showBannerAd and showInterstitialAd; the two sides must
  // change together.
  if (out == "banner") out.append(" ").append(e.text("slot"));
  if (out == "interstitial") out.append(" ").append(e.text("network"));
  return out;
}

}  // namespace platform
