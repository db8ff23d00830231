// Scenario words for the order of a flow's outside effects.
//
// Command:   mark (the effects that follow are the ones `effects` sees).
// Condition: effects "E; E; ...": exactly these effects since the last mark,
//            in order. An effect is an ad request ("banner TopLeft",
//            "hide banner", "interstitial AdMob", "rewarded", "app open"),
//            an analytics event ("event GameStart") or a store write
//            ("store Coins=500", "store watchvideo=\"true\"", a delete
//            "store Coins=null"); an empty text means none.
#include "app/Scenario.h"
#include "engine/core/Engine.h"

namespace app {

namespace {

using Args = std::vector<Token>;

// The short form of an outside effect, or "" for an event that is none.
std::string effectOf(const engine::TranscriptEvent& e) {
  if (e.type == "ad") {
    std::string request = e.text("request");
    if (request == "banner") return request + " " + e.text("slot");
    if (request == "interstitial") return request + " " + e.text("network");
    return request;
  }
  if (e.type == "analytics") return "event " + e.text("name");
  if (e.type == "store") {
    const engine::Value* value = e.field("value");
    return "store " + e.text("key") + "=" + (value ? value->toJson() : std::string("null"));
  }
  return "";
}

std::string effectsSince(ScenarioRun& run, size_t from) {
  std::string out;
  const auto& events = run.engine().transcript().events();
  for (size_t i = from; i < events.size(); ++i) {
    std::string effect = effectOf(events[i]);
    if (effect.empty()) continue;
    if (!out.empty()) out += "; ";
    out += effect;
  }
  return out;
}

const ScenarioCommand kMark{"mark", "", [](const Args& a, std::string&) -> Action {
  if (!a.empty()) return {};
  return [](ScenarioRun& run) -> std::optional<std::string> {
    run.setMark(run.engine().transcript().size());
    return std::nullopt;
  };
}};

const ScenarioCondition kEffects{"effects", "\"EFFECT; EFFECT; ...\"", [](const Args& a, std::string& e) -> Condition {
  if (a.size() != 1 || !a[0].quoted) {
    e = "the effects must be quoted";
    return {};
  }
  std::string want = a[0].text;
  return [want](ScenarioRun& run) {
    std::string seen = effectsSince(run, run.mark());
    return Check{seen == want, seen.empty() ? "none" : engine::quoteJson(seen)};
  };
}};

}  // namespace

}  // namespace app
