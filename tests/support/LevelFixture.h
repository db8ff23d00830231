/*
 * Builds a small playable level out of real game components and offers helpers to read what
 * happened in it. A test works in a fixed order: SetUp starts an empty scene on a new store,
 * progress() writes the saved choices, and build() creates the objects and runs one frame. The
 * public pointers such as level and audio are filled by build() and are null before it. Object
 * paths all go through make(), while events(), adRequests() and count() read the engine's
 * transcript afterwards.
 */
#pragma once
// A gameplay scene in miniature, built in code on the fixture pack: the
// level controller with its levels, start poses and vehicles (a rigid body
// and the trigger controller each), the panel registry, the sound registry
// with six radio songs, the announcement pictures, the in-game buttons and
// the scene's sound group. Saved progress is a fresh memory store that a
// test fills before build().
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Widgets.h"
#include "game/course/VehicleTriggerController.h"
#include "game/level/AudioManager.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "game/level/SpriteController.h"
#include "game/level/UiObjectHandler.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace testing_support {

class LevelTest : public EngineTest {
 protected:
  static constexpr int kLevels = 3;

  void SetUp() override {
    EngineTest::SetUp();
    // A new store for every test, so progress saved by one test cannot choose the level or vehicle
    // of the next.
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    start("Empty");
  }

  // Saved progress before the scene is built.
  void progress(int32_t mode, int32_t level, int32_t vehicle = 0) {
    // Call this after SetUp, which replaces the store, and before build(), whose first frame
    // already runs the level controller.
    game::PlayerPrefsHandler::setSelectedModeNumber(mode);
    game::PlayerPrefsHandler::setSelectedLevelWRTModeNo(level);
    game::PlayerPrefsHandler::setVehicleSelected(vehicle);
  }

  // The scene; prices are by vehicle index (one vehicle object per price).
  void build(std::vector<int32_t> prices = {0, 2000, 5000}) {
    auto* ui = make("Ui")->addComponent<game::UiObjectHandler>();
    // The only panel that starts active; the others are hidden so that a test can see which one
    // the game opens.
    ui->gamePlayPanel = make("Ui/GamePlay");
    ui->okBtnOPanel = make("Ui/OkButton", false);
    ui->pausePanel = make("Ui/Pause", false);
    ui->levelFailPanel = make("Ui/Fail", false);
    ui->levelWinPanel = make("Ui/Win", false);
    ui->rateUsPanel = make("Ui/RateUs", false);
    ui->timeUpPanel = make("Ui/TimeUp", false);
    ui->objectivePanel = make("Ui/Objective", false);
    ui->AnnouncementPanel = make("Ui/Announcement", false);
    ui->coinCaptcherImage = make("Ui/CoinImage", false);
    ui->btnclicked = make("Ui/Click")->addComponent<engine::AudioSource>();
    ui->btnclip = beep();
    ui->vehiclesPrice = prices;
    // Created under the hidden win panel and handed to the level controller further down as its
    // reward text.
    winText = make("Ui/Win/Reward")->addComponent<engine::Text>();

    audio = make("Audio")->addComponent<game::AudioManager>();
    // Pointers to members let one loop give each of the seven effect fields a separate source,
    // Audio/Effect0 to Audio/Effect6, so a test can tell which effect played.
    for (auto field :
         {&game::AudioManager::checkPointSound, &game::AudioManager::coinsSound, &game::AudioManager::confettiSound,
          &game::AudioManager::levelCompleteSound, &game::AudioManager::levelFailSound, &game::AudioManager::liversound,
          &game::AudioManager::countingSound})
      audio->*field = source("Audio/Effect" + std::to_string(sourceCount_++));
    for (int i = 0; i < 6; ++i) audio->songsTune.push_back(source("Audio/Song" + std::to_string(i), true));
    audio->audi = make("Audio/Music");
    make("All Audio Sources");

    sprites = make("Sprites")->addComponent<game::SpriteController>();
    sprites->img = make("Sprites/Picture")->addComponent<engine::Image>();
    for (size_t i = 0; i < prices.size(); ++i) {
      // The controller gets plain pointers, and the fixture owns the sprites. TearDown destroys
      // the engine before the fixture's members go, so the sprites outlive the scene that uses
      // them.
      pictures_.push_back(std::make_unique<engine::Sprite>("announce" + std::to_string(i), engine::Value()));
      sprites->announce.push_back(pictures_.back().get());
    }
    controls = make("Game")->addComponent<game::GameController>();

    // Kept inactive while its lists are filled and switched on last, so the controller does not
    // become active with levels, starts or vehicles still missing.
    engine::GameObject* host = make("Level", false);
    level = host->addComponent<game::LevelController>();
    for (int i = 0; i < kLevels; ++i) {
      level->levels.push_back(make("Levels/Level" + std::to_string(i), false));
      engine::GameObject* start = make("Starts/Start" + std::to_string(i));
      // Each start has its own place and heading, so a test can tell which was used: start 2 is at
      // x = 20, turned 60 degrees about y.
      start->transform().setPosition({10.0f * i, 0, 5});
      start->transform().setRotation(engine::Quat::euler(0, 30.0f * i, 0));
      level->startPositions.push_back(&start->transform());
    }
    for (size_t i = 0; i < prices.size(); ++i) {
      engine::GameObject* v = make("Vehicles/Vehicle" + std::to_string(i), false);
      // Far from the starts, which are at z = 5, so a vehicle still at z = -50 was not put on a
      // start pose.
      v->transform().setPosition({0, 0, -50});
      v->addComponent<engine::RigidBody>();
      v->addComponent<game::VehicleTriggerController>();
      level->vehicles.push_back(v);
    }
    level->chaseCamera = make("ChaseCamera", false);
    level->winreward = winText;
    host->setActive(true);
    // One frame after activation, so that a test continues from a level that has begun to run.
    frames(1);
  }

  // Creates the last part of the path under its parent, first creating a parent that is not found.
  // For "Levels/Level0" the parent is "Levels" and the new object is "Level0". The active flag
  // applies to the last part only; parents created on the way are active. The last part is always
  // created, so calling twice with one path makes two objects.
  engine::GameObject* make(const std::string& path, bool active = true) {
    size_t slash = path.rfind('/');
    engine::Transform* parent = nullptr;
    if (slash != std::string::npos) {
      engine::GameObject* p = scene().find(path.substr(0, slash));
      parent = p ? &p->transform() : &make(path.substr(0, slash))->transform();
    }
    engine::GameObject* o = scene().createObject(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
    o->setActive(active);
    return o;
  }
  engine::AudioSource* source(const std::string& path, bool loop = false) {
    auto* s = make(path)->addComponent<engine::AudioSource>();
    s->setClip(beep());
    s->setLoop(loop);
    return s;
  }
  engine::AudioClip* beep() { return engine().assets().get<engine::AudioClip>("beep"); }

  bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
  // The index follows the price list given to build(): with the default three prices it runs from
  // 0 to 2.
  engine::GameObject& vehicle(int i) { return *level->vehicles[i]; }
  game::VehicleTriggerController& trigger() { return *game::VehicleTriggerController::Instance(); }
  // Transcript events of one type since the run began.
  std::vector<std::string> events(const std::string& type, const std::string& field) {
    // Results keep the order in which the transcript recorded them, so tests can compare whole
    // sequences.
    std::vector<std::string> out;
    for (const auto& e : engine().transcript().events())
      if (e.type == type) out.push_back(e.text(field));
    return out;
  }
  // The ad requests in order: "banner TopLeft", "interstitial AdMob", "hide banner".
  std::vector<std::string> adRequests() {
    std::vector<std::string> out;
    for (const auto& e : engine().transcript().events()) {
      // An event that is no ad request gives an empty string and is left out.
      if (std::string what = platform::AdService::requestOf(e); !what.empty()) out.push_back(what);
    }
    return out;
  }
  int count(const std::string& type, const std::string& field, const std::string& value) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise; the value must match in full.
    for (const std::string& v : events(type, field)) n += v == value;
    return n;
  }

  game::LevelController* level = nullptr;
  game::AudioManager* audio = nullptr;
  game::SpriteController* sprites = nullptr;
  game::GameController* controls = nullptr;
  engine::Text* winText = nullptr;

 private:
  std::vector<std::unique_ptr<engine::Sprite>> pictures_;
  // Numbers the effect sources; it starts at 0 for each test because each test has its own fixture
  // object.
  int sourceCount_ = 0;
};

}  // namespace testing_support
