#pragma once
// The level's best run, driven again beside the player by a see-through
// copy of the vehicle: the root object "Ghost", holding copies of the
// vehicle's visible parts and nothing else (no body, collider or trigger),
// so it touches nothing, reports nothing and leaves the player's run as it
// would be without it. It follows the best run's pose track step for step
// with the player's attempt, and parks where that run ended. Its wheels
// roll with the ground it covers, and the steered ones turn into the curve
// it drives (the track holds the body's pose only, so the turn is the one
// that curve needs from the wheels' spacing, not the recorded steering).
//
// It comes at the first step of an attempt (main game or truck pack) whose
// level, mode and vehicle have a best run with poses on the same course,
// unless the player turned it off (platform::GhostOption) or the attempt is
// a replay; it goes with its scene.
#include <vector>

#include "engine/scene/Reflection.h"
#include "game/runs/PoseTrack.h"

namespace engine {
class Engine;
}

namespace game {

class RunGhost : public engine::Component {
  TREKMOOR_REFLECT(RunGhost)
 public:
  static constexpr const char* kObjectName = "Ghost";
  static constexpr float kOpacity = 0.45f;
  // Its colours go this far towards a pale blue, so it reads as no real vehicle.
  static constexpr engine::Color kTint{0.45f, 0.8f, 1.0f, 1};
  static constexpr float kTintShare = 0.5f;

  static void attachTo(engine::Engine& engine);

  void lateUpdate() override;

  static constexpr float kMaxSteerDegrees = 35;
  static constexpr float kLeastMetres = 0.01f;  // driven between frames: less tells no curve

  // A copied wheel: turned about its axle by the distance driven.
  struct Wheel {
    engine::Transform* part = nullptr;
    float radius = 0.4f;
    engine::Quat authored;
    bool steers = false;
    float turned = 0;  // radians
  };

 private:
  static void summon();
  void measureWheelbase();
  void follow();
  void turnWheels(const Pose& now);

  PoseTrack track_;
  std::vector<Wheel> wheels_;
  Pose last_;
  float wheelbase_ = 0;  // metres from the fixed wheels' axle to the steered ones' (0: no steering)
  float steer_ = 0;      // degrees, right positive
};

}  // namespace game
