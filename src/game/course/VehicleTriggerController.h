#pragma once
// The player's vehicle meeting the course: checkpoints taken in order, coin
// bags counted, barrier gates opened and closed, water that fails the level,
// the drive-through finish and the cargo drop zone that win it, the mud spray
// and the cargo mode's prop set of the level. Volumes are known only by the
// tag of the collider met.
#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace game {

class VehicleTriggerController : public engine::Component, public engine::SceneSingleton<VehicleTriggerController> {
  TREKMOOR_REFLECT(VehicleTriggerController)
 public:
  static constexpr int32_t kBagReward = 100;
  static constexpr float kMudSpeed = 30;       // km/h
  static constexpr float kUnloadStep = 0.01f;  // of the bar, per physics step
  static constexpr double kFinishWait = 2.3;   // game seconds to the win
  static constexpr double kCargoFinishWait = 3.5;
  static constexpr double kGateSoundRearm = 10;

  int32_t coinsCaught = 0;
  int32_t coinsScore = kBagReward;  // paid on top of the win; bags × 100 once one is caught
  engine::GameObject* finalconfeti = nullptr;
  engine::GameObject* checkpoint = nullptr;
  engine::GameObject* coinParticl = nullptr;
  engine::GameObject* vehicleRotcam = nullptr;
  engine::GameObject* mudparticle = nullptr;  // may be left out
  engine::GameObject* props = nullptr;        // child i: the prop set of cargo level i
  engine::Image* fillImg = nullptr;           // the unloading bar is its parent
  engine::Text* cointxt = nullptr;

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  // Checkpoints taken so far in this level.
  int32_t checkpointsTaken() const { return counter; }

  void AfteronesecProp();
  void CoinIncrease();
  void allpostfalse();
  void DisableAllParticle();

 private:
  void takeCheckpoint();
  void catchBag(engine::Collider& bag);
  void reachFinish();
  void unloadCargo(engine::Collider& zone);
  void freeze(engine::GameObject* vehicle);
  float speed() const;
  engine::Task CoinsImageFalse();
  engine::Task LevelCompletionWait();
  engine::Task LevelCompletionWaitCargo();
  engine::Task completeAfter(double seconds);

  int32_t counter = 0;
  bool levelend = false;
  bool checkpostopen = false;
  bool checkpostclose = false;
  bool duplicate_ = false;
};

}  // namespace game
