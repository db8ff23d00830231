#pragma once
// The menu of the truck screens, on one scene: a main panel, a truck
// selection with a 3D view of the three trucks, a panel of ten levels, a
// loading panel, an exit dialog and two not-enough-score boxes. It keeps a
// score of its own ("score") that buys trucks 2 and 3 ("truck2", "truck3"),
// opens level buttons up to "Levels_Unlockd" (and any "Level_2".."Level_10"
// flag), and starts a level by writing "Level_No" and loading "GamePlay".
// The chosen truck is `counter`, kept for the whole process.
#include <cstdint>
#include <vector>

#include "engine/scene/Reflection.h"
#include "game/progress/StoreKey.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class MenuScript : public engine::Component {
  TREKMOOR_REFLECT(MenuScript)
 public:
  static constexpr int32_t kTruck2Price = 10000;
  static constexpr int32_t kTruck3Price = 15000;

  // The truck shown and driven, 1 to 3; it lives as long as the process.
  static inline int32_t counter = 1;

  engine::GameObject* menu_panal = nullptr;
  engine::GameObject* truck_Selection = nullptr;
  engine::GameObject* truck_Selection3D = nullptr;
  engine::GameObject* level_panal = nullptr;
  engine::GameObject* loading_panal = nullptr;
  engine::GameObject* exitPanal = nullptr;
  engine::GameObject* insufficent_box = nullptr;
  engine::GameObject* insufficent_box2 = nullptr;
  engine::GameObject* Truck1 = nullptr;
  engine::GameObject* Truck2 = nullptr;
  engine::GameObject* Truck3 = nullptr;
  engine::GameObject* jeep1 = nullptr;
  engine::GameObject* jeep2 = nullptr;
  engine::GameObject* jeep3 = nullptr;
  engine::Button* nextBtn = nullptr;
  engine::Button* PrevBtn = nullptr;
  engine::Button* NextBtn = nullptr;
  engine::Text* score = nullptr;
  std::vector<engine::Button*> LevelsArray;     // entry k plays level k + 1
  std::vector<engine::GameObject*> LockImages;  // entry k covers level button k

  void start() override;
  void update() override;

  void play_btn();
  void back_from_truckSelection();
  void next_btn();
  void back();
  void next_truck();
  void prev_truck();
  void buy_clicked();
  void exit();
  void Level_Btns(int32_t level_no);
  void exit_btn();
  void yes();
  void no();
  void watchVideoRewarded();
  void LevelUnlock_watchVideo(int32_t Level_no);
  // Links of the original menu that lead nowhere here.
  void more_apps() {}
  void RateUs() {}
  void Privacypolicy() {}

 private:
  void showTruck();
  void showTruckSelection(bool on);
  void openLevel(int32_t index);
  void buy(const IntKey& owned, int32_t price, engine::GameObject* insufficient);
};

}  // namespace game
