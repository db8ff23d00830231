#pragma once
// The gameplay screen of the truck screens. When the scene opens it sets up
// the level "Level_No" (1 to 10): shows that level and its extra object, puts
// the player's truck on the level's start pose, shows the truck model chosen
// in the menu, writes the objective and, two seconds later, shows the
// objective panel over a nearly frozen game (time scale 0.001) until OK. It
// owns the in-game panels and their buttons; the parking finish and the
// falling cargo end the level through Show_LevelCompletePanal,
// Show_LevelFailPanal and Hide_GamePlayPanal.
//
// Scene objects found by name: "main_jeep" (child k - 1 is the model of
// truck k), "Horn" (the horn's audio source), and "leftRgiht" and "steering",
// whose first children are the two on-screen steering controls ("control" 3
// shows the buttons, 5 the wheel).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Reflection.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class GamePlayScript : public engine::Component {
  TREKMOOR_REFLECT(GamePlayScript)
 public:
  static constexpr int32_t kLevelPay = 500;
  static constexpr float kObjectiveTimeScale = 0.001f;
  static constexpr float kPausedTimeScale = 0.0001f;

  // The objective of level 1 to 10; empty for any other number.
  static std::string objectiveOf(int32_t level);

  engine::GameObject* GamePlayPanal = nullptr;
  engine::GameObject* ObjectivePanal = nullptr;
  engine::GameObject* LevelPausedPanal = nullptr;
  engine::GameObject* LevelCompletePanal = nullptr;
  engine::GameObject* LevelFailPanal = nullptr;
  engine::GameObject* RatePanal = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* FirstCam = nullptr;
  engine::GameObject* SecondCam = nullptr;
  int32_t temp = 2;  // camera toggle: 2 while FirstCam is on
  engine::Text* objective = nullptr;
  std::string obj;
  engine::GameObject* Player_Truck = nullptr;
  std::vector<engine::GameObject*> Truck_Position;  // by level number; entry 0 unused
  std::vector<engine::GameObject*> Levels;          // by level number; entry 0 unused
  engine::GameObject* L1_stuff = nullptr;
  engine::GameObject* L2_stuff = nullptr;
  engine::GameObject* L3_stuff = nullptr;
  engine::GameObject* L4_stuff = nullptr;
  engine::GameObject* L5_stuff = nullptr;  // shared by levels 5 to 10

  void onEnable() override;
  void start() override;

  void Show_LevelCompletePanal();
  void Show_LevelFailPanal();
  void Hide_GamePlayPanal();
  void Show_LevelPausedPanal();

  void Ok_btn();
  void paused_btn();
  void resume_btn();
  void restart_btn();
  void home_btn();
  void next_btn();
  void rate_btn();
  void later_btn();
  void changeCam();
  void horn();

 private:
  engine::Task Delay();
  void setUpLevel(int32_t level);
  engine::GameObject* extraObjectOf(int32_t level) const;
  engine::AudioSource* hornSource() const;
};

}  // namespace game
