#pragma once
// Puts the player's vehicle back on the road: at the last checkpoint it took
// (or where it started), upright and still, facing the next checkpoint, after
// a short fade to black. The player asks with the "recover" action (R, pad Y
// by default), the autopilot when it is stuck; and it happens by itself when
// the vehicle is below the ground, off every active course's ground, or upside
// down and still for `upsideDownSeconds`. Nothing else changes: the countdown
// runs on and no trigger enter or exit is reported for the move. Works while
// the game runs at full speed only (not paused, not after an outcome).
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Reflection.h"

namespace engine {
class Image;
class Terrain;
}  // namespace engine

namespace platform {
class DriveVehicle;
}

namespace game {

class VehicleRecovery : public engine::Component {
  TREKMOOR_REFLECT(VehicleRecovery)
 public:
  static constexpr float kBelowGround = 2;      // metres under the ground that count as fallen through
  static constexpr float kStillKmh = 3;         // upside down and slower than this: stuck
  engine::Image* fade = nullptr;                // a full-screen black image, drawn clear
  float fadeSeconds = 0.25f;                    // real seconds each way
  float upsideDownSeconds = 3;                  // game seconds

  int32_t recoveries() const { return recoveries_; }
  bool recovering() const { return recovering_; }

  void update() override;
  void Recover();

 private:
  engine::Task sequence();
  void putBack(platform::DriveVehicle& v);
  bool lost(platform::DriveVehicle& v, float dt);
  const engine::Terrain* groundUnder(engine::Vec3 p) const;
  void setFade(float alpha);

  engine::Handle<platform::DriveVehicle> vehicle_;
  std::vector<engine::Handle<engine::Terrain>> grounds_;  // the active courses' ground when it was first seen
  engine::Vec3 startPosition_{};
  engine::Quat startRotation_{};
  float startClearance_ = 0;  // start height above the ground there
  float upsideDown_ = 0;
  bool recovering_ = false;
  int32_t recoveries_ = 0;
};

}  // namespace game
