#pragma once
// Records every level attempt of the player's vehicle as a RunFile, from the
// first physics step of a level scene to its outcome, and keeps it in the
// RunLibrary (and its best time in BestTimes). An attempt cut off by a scene
// change has no outcome and is dropped. In a replay it feeds a recorded
// run's inputs to the player's vehicle instead, step by step, and keeps
// nothing.
//
// A level scene is one with a LevelController (the modes' gameplay scenes)
// or a GamePlayScript (the truck screens); the outcome is the result panel
// showing at the end of a frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/runs/RunFile.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class RunRecorder {
 public:
  static void attachTo(engine::Engine& engine);

  // The attempt of the level scene being driven: its level, mode, vehicle
  // and course, and its steps so far (its inputs; they stop growing at its
  // outcome). None before its first step and after a scene change.
  static const RunFile* attempt();

  // Drives the next attempt with `run`'s inputs.
  static void startReplay(RunFile run);
  static void stopReplay();
  struct ReplayState {
    bool refused = false;  // the course differs from the run's
    bool over = false;     // the attempt has its outcome
    std::string outcome;
    int64_t steps = 0;
    std::vector<float> trace;
    std::string message;
  };
  static const ReplayState& replay();
  static bool replaying();
  // Steps of the replayed run driven so far.
  static int64_t replayedSteps();

  // The hash of a level's course: its description in the scene file (and
  // the course file it names), found by the level object's name.
  static std::string courseHash(const engine::Scene& scene, const engine::GameObject& level);
};

}  // namespace game
