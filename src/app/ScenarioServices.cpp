// Scenario commands and conditions of the platform services.
//
// Commands: ad rewarded complete|early|unavailable, ad appopen ready|unready,
//           clock advance HOURS (all may stand before the first scene loads).
// Conditions: banner SLOT|hidden, interstitial NETWORK, event "NAME",
//             url "ADDRESS", notification pending|none|shown.
#include <cmath>

#include "app/Scenario.h"
#include "engine/runtime/Engine.h"
#include "platform/ads/AdService.h"
#include "platform/clock/ManualWallClock.h"
#include "platform/notifications/LocalNotifications.h"

namespace app {

namespace {

using Args = std::vector<Token>;

// Gives "AdMob, AppLovin" for those two names and an empty string for an empty list. The separator
// depends on what is already in `out`, so the first item gets none.
std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

const ScenarioCommand kAd{"ad", "rewarded complete|early|unavailable | appopen ready|unready",
                          [](const Args& a, std::string&) -> Action {
  if (a.size() != 2) return {};
  const std::string &format = a[0].text, &how = a[1].text;
  // Both words are checked while the line is parsed, so a misspelt outcome is refused before the
  // action can run.
  if (format == "rewarded" && (how == "complete" || how == "early" || how == "unavailable")) {
    // The action carries only the enum value. The last branch can only mean "unavailable", because
    // the test above lets no fourth word through.
    auto script = how == "complete" ? platform::RewardedScript::Complete
                  : how == "early"  ? platform::RewardedScript::Early
                                    : platform::RewardedScript::Unavailable;
    return [script](ScenarioRun&) -> std::optional<std::string> {
      platform::AdService::scriptRewarded(script);
      return std::nullopt;
    };
  }
  if (format == "appopen" && (how == "ready" || how == "unready")) {
    auto script = how == "ready" ? platform::AppOpenScript::Ready : platform::AppOpenScript::Unready;
    return [script](ScenarioRun&) -> std::optional<std::string> {
      platform::AdService::scriptAppOpen(script);
      return std::nullopt;
    };
  }
  // A word from the other format, such as "rewarded ready", also ends here, with an empty action
  // and no message of its own.
  return {};
}, true};

const ScenarioCommand kClock{"clock", "advance HOURS", [](const Args& a, std::string& e) -> Action {
  if (a.size() != 2 || a[0].text != "advance") return {};
  char* end = nullptr;
  // `strtod` leaves `end` at the first character it could not use, so "2h" is refused because
  // `*end` is 'h'. Empty text leaves `*end` at the terminator and would pass as 0, hence its own
  // test below. The finite test is what stops "nan", which is neither below 0 nor above the limit.
  double hours = std::strtod(a[1].text.c_str(), &end);
  // At most a century at once, so the seconds fit.
  if (a[1].quoted || a[1].text.empty() || *end || hours < 0 || !std::isfinite(hours) || hours > 100 * 366 * 24) {
    e = "\"" + a[1].text + "\" is not a number of hours from 0 to a century";
    return {};
  }
  // Fractions of an hour are rounded to the nearest second: "1.5" gives 5400. The largest accepted
  // value, 878400 hours, is 3162240000 seconds, which needs more than 32 bits.
  auto seconds = static_cast<int64_t>(std::llround(hours * 3600));
  return [seconds](ScenarioRun&) -> std::optional<std::string> {
    // The clock is looked up when the action runs, not when the line is parsed. Only a
    // `ManualWallClock` can be advanced; with another clock the step fails with a message and
    // changes nothing.
    auto* manual = dynamic_cast<platform::ManualWallClock*>(&platform::WallClock::current());
    if (!manual) return "expected the run's own calendar clock, found the computer's (give --clock)";
    manual->advance(seconds);
    return std::nullopt;
  };
}, true};

const ScenarioCondition kBanner{"banner", "TopLeft|TopLeftBox|hidden", [](const Args& a, std::string&) -> Condition {
  if (a.size() != 1 || (a[0].text != "TopLeft" && a[0].text != "TopLeftBox" && a[0].text != "hidden")) return {};
  std::string want = a[0].text;
  return [want](ScenarioRun&) {
    auto shown = platform::AdService::bannerShown();
    std::string found = shown ? std::string("the banner at ") + platform::slotName(*shown) : "no banner";
    // `shown` is tested before it is dereferenced, so with no banner a slot name is simply unmet.
    // "hidden" is the one word met by the absence of a banner.
    bool met = want == "hidden" ? !shown : shown && want == platform::slotName(*shown);
    return Check{met, found};
  };
}};

const ScenarioCondition kInterstitial{"interstitial", "AdMob|EngineNetwork|AppLovin",
                                      [](const Args& a, std::string&) -> Condition {
  if (a.size() != 1 || (a[0].text != "AdMob" && a[0].text != "EngineNetwork" && a[0].text != "AppLovin")) return {};
  std::string want = a[0].text;
  return [want](ScenarioRun& run) {
    // Requests since the last scene load, newest first.
    std::vector<std::string> since;
    const auto& events = run.engine().transcript().events();
    // Walking backwards stops at the newest "scene" event, so requests made before that load do
    // not count. After AppLovin, scene, AdMob, the condition for AppLovin fails and reports only
    // AdMob. If the transcript holds no scene event, the walk covers all of it.
    for (auto it = events.rbegin(); it != events.rend() && it->type != "scene"; ++it) {
      if (it->type != "ad" || it->text("request") != "interstitial") continue;
      if (it->text("network") == want) return Check{true, "it"};
      since.push_back(it->text("network"));
    }
    return Check{false, since.empty() ? "no interstitial since the scene loaded"
                                      : "interstitials for " + join(since) + " since the scene loaded"};
  };
}};

// A transcript event of `type` whose `field` is the quoted text.
Condition sent(const Args& a, std::string& e, const std::string& type, const std::string& field, const char* what) {
  if (a.size() != 1 || !a[0].quoted) {
    e = std::string("the ") + what + " must be quoted";
    return {};
  }
  // `e` and `what` serve only the parse. The condition runs later, so it holds its own copies of
  // the strings it compares.
  std::string want = a[0].text;
  return [want, type, field](ScenarioRun& run) {
    std::vector<std::string> seen;
    // The scan starts at the transcript's first event, not at the last scene load or mark, so an
    // old match still meets the condition. When none matches, the values of that type seen on the
    // way are reported, quoted.
    for (const auto& ev : run.engine().transcript().events()) {
      if (ev.type != type) continue;
      if (ev.text(field) == want) return Check{true, "it"};
      seen.push_back(engine::quoteJson(ev.text(field)));
    }
    return Check{false, seen.empty() ? "none" : join(seen)};
  };
}

const ScenarioCondition kEvent{"event", "\"NAME\"", [](const Args& a, std::string& e) {
  return sent(a, e, "analytics", "name", "event name");
}};

const ScenarioCondition kUrl{"url", "\"ADDRESS\"", [](const Args& a, std::string& e) {
  return sent(a, e, "url", "url", "address");
}};

const ScenarioCondition kNotification{"notification", "pending|none|shown",
                                      [](const Args& a, std::string&) -> Condition {
  if (a.size() != 1 || (a[0].text != "pending" && a[0].text != "none" && a[0].text != "shown")) return {};
  std::string want = a[0].text;
  return [want](ScenarioRun&) {
    size_t pending = platform::LocalNotifications::pending().size();
    int shown = platform::LocalNotifications::shownCount();
    std::string found = std::to_string(pending) + " pending, " + std::to_string(shown) + " shown";
    // The two counts are judged separately. "none" looks at the pending ones alone, so 0 pending
    // and 2 shown meets both "none" and "shown".
    bool met = want == "pending" ? pending > 0 : want == "none" ? pending == 0 : shown > 0;
    return Check{met, found};
  };
}};

}  // namespace

void registerServicesScenario() {
  auto& commands = engine::Registry<ScenarioCommand>::global();
  // A command or condition defined above can be found by a script only after it is added here, so
  // a new one must also join its list. Commands and conditions have separate registries.
  for (const ScenarioCommand* c : {&kAd, &kClock}) commands.add(*c);
  auto& conditions = engine::Registry<ScenarioCondition>::global();
  for (const ScenarioCondition* c : {&kBanner, &kInterstitial, &kEvent, &kUrl, &kNotification}) conditions.add(*c);
}

}  // namespace app
