// runReplay: a run file driven again from its inputs, on the pack, scene,
// level, vehicle and seed it was recorded with, at its frame rate unless
// --fps says otherwise. The truck screens' objective panel is closed the way
// the player closed it; nothing else is pressed.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/App.h"
#include "app/RunSession.h"
#include "app/Scenario.h"
#include "engine/core/Clock.h"
#include "game/legacy/MenuScript.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "game/runs/RunFile.h"
#include "game/runs/RunLibrary.h"
#include "game/runs/RunRecorder.h"

namespace app {

namespace {

constexpr const char* kTruckObjectiveOk = "Canvas/ObjectivePanal/Box/Ok";
constexpr double kSlackSeconds = 30;  // real seconds past the run's own time before giving up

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

}  // namespace

int runReplay(const RunOptions& given) {
  const std::string& file = given.extra.at("replay");
  std::string error;
  std::optional<game::RunFile> run = game::RunLibrary::read(file, error);
  if (!run) {
    std::cerr << "trekmoor: the run is skipped: " << error << '\n';
    return 2;
  }
  RunOptions options = given;
  options.pack = run->pack;
  options.scene = run->scene;
  options.seed = run->seed;
  if (!options.fpsGiven) options.fps = run->fps;
  options.extra["record"].clear();

  RunSession session(options, true);
  if (int code = session.open(options.dataDir); code >= 0) return code;
  chooseLevel(*run);
  game::RunRecorder::startReplay(*run);
  ScenarioRun play(session.engine(), options.fps);
  session.startScene();

  std::string why;
  std::vector<Token> okPath{{kTruckObjectiveOk, false}};
  Action pressOk = engine::Registry<ScenarioCommand>::global().find("press")->parse(okPath, why);
  bool okPressed = run->mode >= 0;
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
  bool ended = !play.runUntil(finished, run->seconds() + kSlackSeconds);
  game::RunRecorder::stopReplay();
  if (state.refused) {
    std::cerr << "trekmoor: the run " << file << " is refused: " << state.message << '\n';
    return 2;
  }
  std::string recorded = describe(run->outcome, run->steps);
  std::string now = ended ? describe(state.outcome, state.steps) : "no outcome";
  std::cout << "replay of level " << run->level << (run->mode >= 0 ? " of mode " + std::to_string(run->mode) : "")
            << " (" << run->scene << "): " << now << "; recorded: " << recorded << '\n';
  bool track = sameTrack(state.trace, run->trace);
  if (!track) std::cout << "the vehicle's track differs from the recorded one\n";
  int64_t apart = state.steps > run->steps ? state.steps - run->steps : run->steps - state.steps;
  bool same = ended && track && state.outcome == run->outcome && apart <= frameSlack(run->fps, options.fps);
  return same ? 0 : 1;
}

}  // namespace app
