#pragma once
// The third-person camera: it stays `distance` metres behind and `height`
// metres above its target, swinging round behind it smoothly as it turns,
// and looks at a point `lookHeight` above it. With no target set it follows
// the player's vehicle. A vehicle with a ChaseView of its own sets all three
// when the camera starts following it. It never dips below the terrain.
#include "engine/core/Handle.h"
#include "engine/scene/Reflection.h"

namespace engine {
class Terrain;
}

namespace platform {

class ChaseCamera : public engine::Component {
  TREKMOOR_REFLECT(ChaseCamera)
 public:
  float distance = 6;
  float height = 2.5f;
  float lookHeight = 1.2f;
  float followRate = 6;  // per second: how fast it closes on where it should be
  float turnRate = 3;    // per second: how fast it swings behind the target
  engine::Transform* target = nullptr;

  engine::Transform* following() const;
  void lateUpdate() override;

 private:
  engine::Vec3 placeFor(engine::Vec3 at, float yaw) const;
  void adoptViewOf(const engine::GameObject& vehicle);

  engine::Handle<engine::GameObject> last_;  // the target followed last frame
  engine::Handle<engine::Terrain> terrain_;
  engine::Vec3 lastTarget_{};
  float yaw_ = 0;
  bool placed_ = false;
};

}  // namespace platform
