// Scenario words that compare whole runs, and one for objects that must not
// be there:
//   run keep NAME          the run kept last (RunLibrary) is kept as NAME
//   run NAME same          condition: a run kept after NAME was kept drove
//                          the same: outcome, steps, inputs, track and poses
//   attempt STEPS          condition: the level attempt being driven has had
//                          STEPS physics steps (so a drive can start at the
//                          same step of two attempts, wherever frames fall)
//   absent PATH            condition: no object at PATH
#include <map>

#include "app/Scenario.h"
#include "game/runs/RunLibrary.h"
#include "game/runs/RunRecorder.h"

namespace app {

namespace {

using Args = std::vector<Token>;

struct KeptRun {
  game::RunFile run;
  int64_t serial = 0;  // RunLibrary's count when it was kept
};

std::map<std::string, KeptRun>& keptRuns() {
  static std::map<std::string, KeptRun> runs;
  return runs;
}

// What differs between two drives ("" when none).
std::string difference(const game::RunFile& a, const game::RunFile& b) {
  if (a.outcome != b.outcome) return "outcome " + b.outcome + " after " + a.outcome;
  if (a.steps != b.steps) return std::to_string(b.steps) + " steps after " + std::to_string(a.steps);
  if (a.inputs != b.inputs) return "other inputs";
  if (a.trace != b.trace) return "another track";
  if (a.poses != b.poses) return "other poses";
  return "";
}

const ScenarioCommand kRunKeep{"run", "keep NAME", [](const Args& a, std::string&) -> Action {
                                 if (a.size() != 2 || a[0].text != "keep" || a[1].text.empty()) return {};
                                 std::string name = a[1].text;
                                 return [name](ScenarioRun&) -> std::optional<std::string> {
                                   const game::RunFile* last = game::RunLibrary::last();
                                   if (!last) return "a run kept, found none";
                                   keptRuns()[name] = {*last, game::RunLibrary::keptCount()};
                                   return std::nullopt;
                                 };
                               }};

const ScenarioCondition kRunSame{"run", "NAME same", [](const Args& a, std::string&) -> Condition {
                                   if (a.size() != 2 || a[1].text != "same") return {};
                                   std::string name = a[0].text;
                                   return [name](ScenarioRun&) -> Check {
                                     auto it = keptRuns().find(name);
                                     if (it == keptRuns().end()) return {false, "no run kept as " + name};
                                     if (game::RunLibrary::keptCount() <= it->second.serial)
                                       return {false, "no run kept since"};
                                     std::string why = difference(it->second.run, *game::RunLibrary::last());
                                     return {why.empty(), why.empty() ? "the same run" : why};
                                   };
                                 }};

const ScenarioCondition kAttempt{"attempt", "STEPS", [](const Args& a, std::string& e) -> Condition {
                                   Operand o;
                                   if (a.size() != 1 || !parseOperand(a[0], o, e)) return {};
                                   if (o.kind != Operand::Number || !(o.number >= 0)) {
                                     e = "STEPS must be a number of steps, found \"" + a[0].text + "\"";
                                     return {};
                                   }
                                   double steps = o.number;
                                   return [steps](ScenarioRun&) -> Check {
                                     const game::RunFile* attempt = game::RunRecorder::attempt();
                                     if (!attempt) return {false, "no attempt"};
                                     auto done = static_cast<double>(attempt->inputs.size());
                                     return {done >= steps, std::to_string(attempt->inputs.size()) + " steps"};
                                   };
                                 }};

const ScenarioCondition kAbsent{"absent", "PATH", [](const Args& a, std::string&) -> Condition {
                                  if (a.size() != 1) return {};
                                  std::string path = a[0].text;
                                  return [path](ScenarioRun& run) -> Check {
                                    std::string unused;
                                    engine::GameObject* o = run.resolvePath(path, unused);
                                    return {o == nullptr, o ? "there" : "none"};
                                  };
                                }};

}  // namespace

void registerRunMarksScenario() {
  engine::Registry<ScenarioCommand>::global().add(kRunKeep);
  auto& conditions = engine::Registry<ScenarioCondition>::global();
  for (const ScenarioCondition* c : {&kRunSame, &kAttempt, &kAbsent}) conditions.add(*c);
}

}  // namespace app
