/*
 * Sets up the stored level when the scene starts, then steers play through its panels and the
 * engine's time scale. That scale is shared by nearly all the steps: start() sets it to 1, Delay()
 * almost freezes it for the objective, Ok_btn() releases it, the pause buttons switch it and a
 * completed level stops it. Level number, score and the rated mark are kept in stored keys, so the
 * next scene load finds them there.
 */
#include "game/legacy/GamePlayScript.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Transcript.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/legacy/MenuScript.h"
#include "game/progress/StoreKeys.h"
#include "platform/store/SettingsStore.h"

TREKMOOR_REGISTER(game::GamePlayScript, "GamePlayScript", t) {
  using G = game::GamePlayScript;
  t.FIELD(GamePlayPanal);
  t.FIELD(ObjectivePanal);
  t.FIELD(LevelPausedPanal);
  t.FIELD(LevelCompletePanal);
  t.FIELD(LevelFailPanal);
  t.FIELD(RatePanal);
  t.FIELD(loading);
  t.FIELD(FirstCam);
  t.FIELD(SecondCam);
  t.FIELD(temp);
  t.FIELD(objective);
  t.FIELD(obj);
  t.FIELD(Player_Truck);
  t.FIELD(Truck_Position);
  t.FIELD(Levels);
  t.FIELD(L1_stuff);
  t.FIELD(L2_stuff);
  t.FIELD(L3_stuff);
  t.FIELD(L4_stuff);
  t.FIELD(L5_stuff);
  t.handler("Show_LevelCompletePanal", &G::Show_LevelCompletePanal);
  t.handler("Show_LevelFailPanal", &G::Show_LevelFailPanal);
  t.handler("Hide_GamePlayPanal", &G::Hide_GamePlayPanal);
  t.handler("Show_LevelPausedPanal", &G::Show_LevelPausedPanal);
  t.handler("Ok_btn", &G::Ok_btn);
  t.handler("paused_btn", &G::paused_btn);
  t.handler("resume_btn", &G::resume_btn);
  t.handler("restart_btn", &G::restart_btn);
  t.handler("home_btn", &G::home_btn);
  t.handler("next_btn", &G::next_btn);
  t.handler("rate_btn", &G::rate_btn);
  t.handler("later_btn", &G::later_btn);
  t.handler("changeCam", &G::changeCam);
  t.handler("horn", &G::horn);
}

namespace game {

using platform::SettingsStore;

namespace {

constexpr int32_t kFirstLevel = 1;
constexpr int32_t kLastLevel = 10;

void showFirstChild(engine::Scene& scene, const char* parent, bool on) {
  engine::GameObject* p = scene.findByName(parent);
  if (!p) return;
  // A scene without the parent, or a parent without children, is left as it is.
  if (engine::Transform* first = p->transform().child(0)) first->gameObject().setActive(on);
}

}  // namespace

std::string GamePlayScript::objectiveOf(int32_t level) {
  static const char* const kObjectives[] = {
      "Very Challenging Path!\n Drive Jeep care fully",
      "Take Jeep to the next \n destination and drive with care",
      "Drive Jeep care fully!take \n it to the next desination",
      "Be aware of speed breakers! \n Drive care fully and go to \n next Hill point.",
      "Very Challenging Path! \n Alot of Speed breakers Dont let \n to fall down your jeep.",
      "Drive to next destination and \n be aware of speed breakers",
      "Drive Jepp care fully!take \n it to the next basecamp",
      "Very Challenging Path! \n Alot of Speed breakers Dont let \n to fall down your Jeep.",
      "Drive to next basecamp and \n be aware of speed breakers",
      "Very Challenging Path! \n Alot of Speed breakers Dont let \n to fall down your Jeep.",
  };
  // Keeps the table index within its ten entries: level 1 reads entry 0 and level 10 entry 9.
  if (level < kFirstLevel || level > kLastLevel) return "";
  return kObjectives[level - kFirstLevel];
}

void GamePlayScript::onEnable() {
  switch (keys::control.get()) {
    case 3:
      showFirstChild(scene(), "leftRgiht", true);
      showFirstChild(scene(), "steering", false);
      break;
    case 5:
      showFirstChild(scene(), "leftRgiht", false);
      showFirstChild(scene(), "steering", true);
      break;
    // Any other setting leaves both controls the way the scene has them.
    default:
      break;
  }
}

void GamePlayScript::start() {
  int32_t truck = MenuScript::counter;
  // The range test comes before the cast to size_t, where 0 - 1 would turn into a huge index.
  // Truck 2 switches on child 1; a counter of 0 switches on none.
  if (truck >= 1 && truck <= 3)
    if (engine::GameObject* models = scene().findByName("main_jeep"))
      if (engine::Transform* model = models->transform().child(static_cast<size_t>(truck - 1)))
        model->gameObject().setActive(true);
  if (engine::AudioSource* source = hornSource()) source->setEnabled(false);
  int32_t level = keys::Level_No.get();
  engine::Log::write("Level_NO ======" + std::to_string(level));
  // Must come before the text is set, because setUpLevel() fills obj. For a level out of range,
  // the text is whatever obj already held.
  if (level >= kFirstLevel && level <= kLastLevel) setUpLevel(level);
  objective->setText(obj);
  // next_btn() loads the scene without touching the time scale, which the finished level had
  // changed, so normal speed is restored here.
  engine::Time::setTimeScale(1);
  startCoroutine(Delay());
}

// The level must be 1 to 10, as start() checks. Levels and Truck_Position are indexed by the level
// itself, so level 10 needs lists of at least 11 entries.
void GamePlayScript::setUpLevel(int32_t level) {
  auto n = static_cast<size_t>(level);
  Levels[n]->setActive(true);
  obj = objectiveOf(level);
  engine::Transform& start = Truck_Position[n]->transform();
  Player_Truck->transform().setPosition(start.position());
  Player_Truck->transform().setRotation(start.rotation());
  extraObjectOf(level)->setActive(true);
}

engine::GameObject* GamePlayScript::extraObjectOf(int32_t level) const {
  switch (level) {
    case 1:
      return L1_stuff;
    case 2:
      return L2_stuff;
    case 3:
      return L3_stuff;
    case 4:
      return L4_stuff;
    // Takes every other number as well, so it relies on the range check in start().
    default:
      return L5_stuff;
  }
}

engine::Task GamePlayScript::Delay() {
  co_await engine::WaitForSeconds{2};
  ObjectivePanal->setActive(true);
  // At 0.001 one second of game time takes 1000 real seconds, so the truck hardly moves while the
  // panel is read.
  engine::Time::setTimeScale(kObjectiveTimeScale);
}

engine::AudioSource* GamePlayScript::hornSource() const {
  engine::GameObject* o = scene().findByName("Horn");
  return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

void GamePlayScript::Show_LevelCompletePanal() {
  // The score holds at the top of its range rather than wrapping round.
  int64_t paid = static_cast<int64_t>(keys::score.get()) + kLevelPay;
  // INT32_MAX is 2147483647: a score of 2147483400 plus 500 makes 2147483900 in 64 bits and is
  // stored as 2147483647.
  keys::score.set(static_cast<int32_t>(std::min<int64_t>(paid, INT32_MAX)));
  SettingsStore::save();
  GamePlayPanal->setActive(false);
  LevelCompletePanal->setActive(true);
  int32_t level = keys::Level_No.get();
  // The prompt comes only after levels 2 and 4. later_btn() leaves game_rated alone, so a player
  // who puts it off at level 2 is asked again at level 4, while rate_btn() ends the asking.
  if ((level == 2 || level == 4) && keys::game_rated.get() != 1) RatePanal->setActive(true);
  engine::Time::setTimeScale(0);
}

// Leaves the time scale to the callers: BoxFalling sets it before this call and LevelWin_script
// after it.
void GamePlayScript::Show_LevelFailPanal() {
  GamePlayPanal->setActive(false);
  LevelFailPanal->setActive(true);
}

void GamePlayScript::Hide_GamePlayPanal() {
  GamePlayPanal->setActive(false);
}

void GamePlayScript::Show_LevelPausedPanal() {
  LevelPausedPanal->setActive(true);
}

void GamePlayScript::Ok_btn() {
  engine::Time::setTimeScale(1);
  ObjectivePanal->setActive(false);
  GamePlayPanal->setActive(true);
}

void GamePlayScript::paused_btn() {
  // The volume belongs to the listener, not to this object, so each way out of the pause, by
  // resume, restart or home, has to set it back to 1.
  engine::AudioListener::setVolume(0);
  engine::Time::setTimeScale(kPausedTimeScale);
  GamePlayPanal->setActive(false);
  LevelPausedPanal->setActive(true);
}

void GamePlayScript::resume_btn() {
  engine::AudioListener::setVolume(1);
  engine::Time::setTimeScale(1);
  GamePlayPanal->setActive(true);
  LevelPausedPanal->setActive(false);
}

void GamePlayScript::restart_btn() {
  engine::AudioListener::setVolume(1);
  engine::Time::setTimeScale(1);
  // Level_No is unchanged, so the reloaded scene sets up the same level.
  engine::Scenes::load(engine::Scenes::activeName());
}

void GamePlayScript::home_btn() {
  engine::AudioListener::setVolume(1);
  engine::Time::setTimeScale(1);
  engine::Scenes::load("Garage");
}

void GamePlayScript::next_btn() {
  engine::AudioListener::setVolume(1);
  loading->setActive(true);
  // Has to be stored before the load, because start() in the new scene reads the level from this
  // key.
  keys::Level_No.set(keys::Level_No.get() + 1);
  SettingsStore::save();
  engine::Scenes::load("GamePlay");
}

void GamePlayScript::rate_btn() {
  RatePanal->setActive(false);
  keys::game_rated.set(1);
}

void GamePlayScript::later_btn() {
  RatePanal->setActive(false);
}

void GamePlayScript::changeCam() {
  // temp tells which camera is on and flips with each press: 2 goes to SecondCam and 1, then back.
  // Any other value changes nothing.
  if (temp == 2) {
    FirstCam->setActive(false);
    SecondCam->setActive(true);
    temp = 1;
  } else if (temp == 1) {
    FirstCam->setActive(true);
    SecondCam->setActive(false);
    temp = 2;
  }
}

void GamePlayScript::horn() {
  engine::AudioSource* source = hornSource();
  if (!source) return;
  // start() switched the source off, so it has to be enabled before it can play.
  source->setEnabled(true);
  source->play();
}

}  // namespace game
