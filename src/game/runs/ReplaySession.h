#pragma once
// A replay of a win just played, in a fresh copy of the level's own scene:
// the scene loads again and the player's vehicle is driven by the run's
// inputs (RunRecorder), so it passes the recorded track exactly and reaches
// the same win, whose panel then shows again.
//
// While it plays, what the level does beyond its scene is held: the win
// pays no coins and opens no level (LevelController), no analytics event or
// ad request goes out (OutsideEffects), no run is kept and no best time
// offered (RunRecorder), and the player's driving controls are off (but
// for the level's own pause panel). The holds end at the replay's outcome,
// or when a scene change the replay did not ask for (the pause panel's Menu
// or Retry) leaves it. No notification can come from a level scene, so
// none is held.
//
// Speed: each drawn frame runs 1, 2 or 4 frames of the game
// (Engine::setFrameRepeat), so every speed sees the frames 1x sees; going
// back before the end plays the rest at kSkipSpeed.
#include <cstdint>
#include <optional>
#include <string>

#include "game/runs/RunFile.h"

namespace engine {
class Engine;
}

namespace game {

class ReplaySession {
 public:
  static constexpr int kSpeeds[] = {1, 2, 4};
  static constexpr int kSkipSpeed = 60;  // frames of the game a drawn frame when skipping to the end

  static void attachTo(engine::Engine& engine);

  // Replays `run` (a win of the level the active scene shows) from its start.
  static void start(const RunFile& run);
  // The one state every hold reads: a replay is driving the level.
  static bool replaying();
  static const RunFile& run();  // the run replayed last

  static int speed();               // 1, 2 or 4 (kSkipSpeed while skipping)
  static void setSpeed(int speed);  // one of kSpeeds
  static void nextSpeed();          // 1, 2, 4, then 1 again
  static void skipToEnd();          // plays the rest at kSkipSpeed
  static bool skipping();
  // The level's own pause panel shows over the replay (the window lost its
  // focus): the controls are the player's while it shows, so its keys and
  // the controls help answer as ever.
  static void levelPaused(bool paused);

  // The replay has reached its outcome: the holds end, the scene stays.
  static void finish();

  // How the last replay ended beside the run it replayed.
  struct Result {
    std::string outcome;
    int64_t steps = 0;
    bool sameTrack = false;
    bool matched = false;  // outcome, steps and track all as recorded
  };
  static const std::optional<Result>& lastResult();
};

}  // namespace game
