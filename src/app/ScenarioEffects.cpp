// Scenario words for the order of a flow's outside effects.
//
// Command:   mark [PATH] (the effects that follow are the ones `effects` sees;
//            with PATH, also where the object faces, for `turned`).
// Condition: effects "E; E; ...": exactly these effects since the last mark,
//            in order. An effect is an ad request ("banner TopLeft",
//            "hide banner", "interstitial AdMob", "rewarded", "app open"),
//            an analytics event ("event GameStart") or a store write
//            ("store Coins=500", "store watchvideo=\"true\"", a delete
//            "store Coins=null"); an empty text means none.
#include <sstream>

#include "app/Scenario.h"
#include "engine/runtime/Engine.h"
#include "platform/ads/AdService.h"

namespace app {

namespace {

using Args = std::vector<Token>;

// The short form of an outside effect, or "" for an event that is none.
std::string effectOf(const engine::TranscriptEvent& e) {
  std::string out = platform::AdService::requestOf(e);
  if (e.type == "analytics") {
    out.append("event ").append(e.text("name"));
  } else if (e.type == "store") {
    const engine::Value* value = e.field("value");
    out.append("store ").append(e.text("key")).append("=").append(value ? value->toJson() : "null");
  }
  return out;
}

std::vector<std::string> effectsSince(ScenarioRun& run, size_t from) {
  std::vector<std::string> out;
  const auto& events = run.engine().transcript().events();
  for (size_t i = from; i < events.size(); ++i)
    if (std::string effect = effectOf(events[i]); !effect.empty()) out.push_back(effect);
  return out;
}

// "a; b;  c" as its items, each without the spaces around it (a long list
// may go on in the script's next line).
std::vector<std::string> items(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ';');) {
    size_t first = item.find_first_not_of(' '), last = item.find_last_not_of(' ');
    if (first != std::string::npos) out.push_back(item.substr(first, last - first + 1));
  }
  return out;
}

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& item : list) {
    if (!out.empty()) out += "; ";
    out += item;
  }
  return out;
}

// "mark PATH" also notes which way PATH faces, for the `turned` condition.
const ScenarioCommand kMark{"mark", "[PATH]", [](const Args& a, std::string&) -> Action {
  if (a.size() > 1) return {};
  std::string path = a.empty() ? std::string() : a[0].text;
  return [path](ScenarioRun& run) -> std::optional<std::string> {
    run.setMark(run.engine().transcript().size());
    if (path.empty()) return std::nullopt;
    std::string error;
    engine::GameObject* o = run.resolvePath(path, error);
    if (!o) return error;
    run.markHeading(path, headingOf(*o));
    return std::nullopt;
  };
}};

const ScenarioCondition kEffects{"effects", "\"EFFECT; EFFECT; ...\"", [](const Args& a, std::string& e) -> Condition {
  if (a.size() != 1 || !a[0].quoted) {
    e = "the effects must be quoted";
    return {};
  }
  std::vector<std::string> want = items(a[0].text);
  return [want](ScenarioRun& run) {
    std::vector<std::string> seen = effectsSince(run, run.mark());
    return Check{seen == want, seen.empty() ? "none" : engine::quoteJson(joined(seen))};
  };
}};

}  // namespace

void registerEffectsScenario() {
  auto& commands = engine::Registry<ScenarioCommand>::global();
  for (const ScenarioCommand* c : {&kMark}) commands.add(*c);
  auto& conditions = engine::Registry<ScenarioCondition>::global();
  for (const ScenarioCondition* c : {&kEffects}) conditions.add(*c);
}

}  // namespace app
