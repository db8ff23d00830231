#pragma once
// Every in-game button of a gameplay scene: pause, resume, restart, next
// level, main menu, the rate-us pair, the objective's OK, the six-song radio,
// the music and sound switches and the promotion cards. It also finds the
// scene's sound group ("All Audio Sources") 2 s after the start, which the
// level outcomes silence, and keeps the radio's state, which they consult.
// Its static instance is set on the first frame, with no lookup.
#include <vector>

#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace game {

class GameController : public engine::Component,
                       public engine::SceneSingleton<GameController, engine::SingletonRule::LatestStarted> {
  TREKMOOR_REFLECT(GameController)
 public:
  static constexpr const char* kSoundGroup = "All Audio Sources";
  static constexpr int32_t kRadioSongs = 6;

  // The radio: 0 while off; after a press, the song the next press starts.
  static inline int32_t songNumber = 0;
  // songNumber as it was at the last frame: the song playing is songNoChange - 1.
  static inline int32_t songNoChange = 0;

  int32_t modeNumber = 0;
  std::vector<engine::Sprite*> promImages;
  engine::GameObject* promcard1 = nullptr;
  engine::GameObject* promcard2 = nullptr;
  engine::GameObject* promcard3 = nullptr;
  engine::GameObject* promcard4 = nullptr;
  engine::GameObject* promcard5 = nullptr;
  engine::GameObject* promcard6 = nullptr;
  int32_t linkNo = 0;
  int32_t musicNo = 0;  // 0 on, 1 off
  int32_t soundNo = 0;  // 0 on, 1 off
  engine::Button* sound = nullptr;
  engine::Button* music = nullptr;
  engine::Sprite* soundon = nullptr;
  engine::Sprite* soundoff = nullptr;
  engine::Sprite* musicon = nullptr;
  engine::Sprite* musicoff = nullptr;
  engine::GameObject* allsounds = nullptr;

  void start() override;
  void update() override;

  void PauseBtnClicked();
  void ResumeBtnClicked();
  void RestartBtnClicked();
  void NextBtnClicked();
  void MainMenuBtnClicked();
  void RateUsBtnCliked();
  void LaterBtnClicked();
  void OkBtnObjective();
  void RadioBtnClicked();
  void musicBtn();
  void soundbtn();
  void linkButtonClick();
  void changeCard();
  void GetSounds();

 private:
  void click();
  static void stopRadioSong();
};

}  // namespace game
