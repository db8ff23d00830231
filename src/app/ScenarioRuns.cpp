// The run-replay scenario commands, which --replay FILE runs (see runReplay):
//   replay FILE     before the first scene: chooses the run's level and
//                   vehicle and drives its first attempt with the run's inputs
//   replay-check    runs until that attempt's outcome, prints it beside the
//                   recorded one, and fails when they differ
// and the words of the win panel's replay (ReplaySession):
//   replay-matched       the last replay reached the outcome of the run it
//                        replayed, at the same step, on the same track
//   remember PATH        notes what PATH and everything under it show (each
//                        object's active flag and text)
//   as-remembered PATH   they show that again (in this scene or a new one)
// The truck screens' objective panel is closed the way the player closed it;
// nothing else is pressed.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>

#include "app/Scenario.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/legacy/MenuScript.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "game/runs/RunFile.h"
#include "game/runs/ReplaySession.h"
#include "game/runs/RunLibrary.h"
#include "game/runs/RunRecorder.h"

namespace app {

namespace {

using Args = std::vector<Token>;

constexpr const char* kTruckObjectiveOk = "Canvas/ObjectivePanal/Box/Ok";
constexpr double kSlackSeconds = 30;  // real seconds past the run's own time before giving up

// The run being replayed, from its `replay` line to its check.
std::optional<game::RunFile>& replayed() {
  static std::optional<game::RunFile> run;
  return run;
}

void chooseLevel(const game::RunFile& run) {
  if (run.mode < 0) {
    game::keys::Level_No.set(run.level);
    game::MenuScript::counter = run.vehicle;
    return;
  }
  game::PlayerPrefsHandler::setSelectedModeNumber(run.mode);
  game::PlayerPrefsHandler::setSelectedLevelWRTModeNo(run.level);
  game::PlayerPrefsHandler::setVehicleSelected(run.vehicle);
}

std::string describe(const std::string& outcome, int64_t steps) {
  return outcome + " in " + game::formatRunTime(static_cast<double>(steps) * engine::Clock::kFixedStep) + " (" +
         std::to_string(steps) + " steps)";
}

// The points both drives passed, compared exactly.
bool sameTrack(const std::vector<float>& a, const std::vector<float>& b) {
  size_t n = std::min(a.size(), b.size());
  return n > 0 && std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

// Steps an outcome decided in a frame's update (the finish's wait, the hold
// bar, the clock) may lie apart at two frame rates: one frame of the slower.
int64_t frameSlack(int recordedFps, int fps) {
  if (recordedFps == fps) return 0;
  double frame = 1.0 / std::min(recordedFps, fps);
  return static_cast<int64_t>(std::ceil(frame / engine::Clock::kFixedStep));
}

const ScenarioCommand kReplay{"replay", "FILE",
                              [](const Args& a, std::string&) -> Action {
                                if (a.size() != 1 || a[0].text.empty()) return {};
                                std::string file = a[0].text;
                                return [file](ScenarioRun&) -> std::optional<std::string> {
                                  std::string error;
                                  replayed() = game::RunLibrary::read(file, error);
                                  if (!replayed()) return "a run to replay; the run is skipped: " + error;
                                  chooseLevel(*replayed());
                                  game::RunRecorder::startReplay(*replayed());
                                  return std::nullopt;
                                };
                              },
                              true};

std::optional<std::string> checkReplay(ScenarioRun& run) {
  if (!replayed()) return "a run to check, found none replayed";
  const game::RunFile& recorded = *replayed();
  std::string why;
  std::vector<Token> okPath{{kTruckObjectiveOk, false}};
  Action pressOk = engine::Registry<ScenarioCommand>::global().find("press")->parse(okPath, why);
  bool okPressed = recorded.mode >= 0;
  const auto& state = game::RunRecorder::replay();
  auto finished = [&](ScenarioRun& r) -> Check {
    if (!okPressed) {
      std::string unused;
      engine::GameObject* ok = r.resolvePath(kTruckObjectiveOk, unused);
      if (ok && ok->activeInHierarchy()) {
        okPressed = true;
        pressOk(r);
      }
    }
    return {state.over || state.refused, ""};
  };
  bool ended = !run.runUntil(finished, recorded.seconds() + kSlackSeconds);
  game::RunRecorder::stopReplay();
  if (state.refused) return "a run of an unchanged course; the run is refused: " + state.message;
  std::string was = describe(recorded.outcome, recorded.steps);
  std::string now = ended ? describe(state.outcome, state.steps) : "no outcome";
  std::cout << "replay of level " << recorded.level
            << (recorded.mode >= 0 ? " of mode " + std::to_string(recorded.mode) : std::string()) << " ("
            << recorded.scene << "): " << now << "; recorded: " << was << '\n';
  bool track = sameTrack(state.trace, recorded.trace);
  int64_t apart = state.steps > recorded.steps ? state.steps - recorded.steps : recorded.steps - state.steps;
  if (!ended || state.outcome != recorded.outcome || apart > frameSlack(recorded.fps, run.fps()))
    return "the recorded " + was + ", found " + now;
  if (!track) return "the recorded track, found the vehicle off it";
  return std::nullopt;
}

const ScenarioCommand kReplayCheck{"replay-check", "", [](const Args& a, std::string&) -> Action {
                                     if (!a.empty()) return {};
                                     return checkReplay;
                                   }};

// "Panel/Reward: on \"500\"", a line per object under `root`, by path below it.
std::vector<std::string> shows(engine::GameObject& root) {
  std::vector<std::string> out;
  size_t from = root.path().size();
  for (engine::Transform* t : root.getComponentsInChildren<engine::Transform>(true)) {
    engine::GameObject& o = t->gameObject();
    auto* text = o.getComponent<engine::Text>();
    out.push_back(o.path().substr(from) + ": " + (o.activeSelf() ? "on" : "off") +
                  (text ? " " + engine::quoteJson(text->text()) : std::string()));
  }
  return out;
}

std::map<std::string, std::vector<std::string>>& remembered() {
  static std::map<std::string, std::vector<std::string>> m;
  return m;
}

const ScenarioCommand kRemember{"remember", "PATH", [](const Args& a, std::string&) -> Action {
  if (a.size() != 1) return {};
  std::string path = a[0].text;
  return [path](ScenarioRun& run) -> std::optional<std::string> {
    std::string error;
    engine::GameObject* o = run.resolvePath(path, error);
    if (!o) return error;
    remembered()[path] = shows(*o);
    return std::nullopt;
  };
}};

const ScenarioCondition kAsRemembered{"as-remembered", "PATH", [](const Args& a, std::string&) -> Condition {
  if (a.size() != 1) return {};
  std::string path = a[0].text;
  return [path](ScenarioRun& run) {
    auto it = remembered().find(path);
    if (it == remembered().end()) return Check{false, "nothing remembered of " + path};
    std::string error;
    engine::GameObject* o = run.resolvePath(path, error);
    if (!o) return Check{false, error};
    std::vector<std::string> now = shows(*o);
    const std::vector<std::string>& was = it->second;
    for (size_t i = 0; i < std::max(now.size(), was.size()); ++i) {
      std::string n = i < now.size() ? now[i] : "nothing", w = i < was.size() ? was[i] : "nothing";
      if (n != w) return Check{false, n + " where it showed " + w};
    }
    return Check{true, "the same"};
  };
}};

const ScenarioCondition kReplayMatched{"replay-matched", "", [](const Args& a, std::string&) -> Condition {
  if (!a.empty()) return {};
  return [](ScenarioRun&) {
    const auto& result = game::ReplaySession::lastResult();
    if (!result) return Check{false, "no replay ended"};
    const game::RunFile& run = game::ReplaySession::run();
    std::string found = describe(result->outcome, result->steps) + (result->sameTrack ? "" : " off the track") +
                        " (recorded: " + describe(run.outcome, run.steps) + ")";
    return Check{result->matched, found};
  };
}};

}  // namespace

void registerRunsScenario() {
  auto& commands = engine::Registry<ScenarioCommand>::global();
  for (const ScenarioCommand* c : {&kReplay, &kReplayCheck, &kRemember}) commands.add(*c);
  auto& conditions = engine::Registry<ScenarioCondition>::global();
  for (const ScenarioCondition* c : {&kReplayMatched, &kAsRemembered}) conditions.add(*c);
}

}  // namespace app
