/*
 * Feeds tagged colliders straight into the vehicle's enter, stay and exit handlers and checks what
 * follows on panels, effects, sounds, score and the vehicle's body. A test first builds a level in
 * one mode, usually through the course helper, which also fills the references the handlers use.
 * It then makes its contacts by hand and advances game time, because many results are delayed.
 * Tests that loop over cases rebuild the whole fixture for each case, so that score, timers and
 * recorded events start afresh.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/course/CheckpointController.h"
#include "support/LevelFixture.h"

using game::VehicleTriggerController;

namespace {

// Scene fields set as the scene loader sets them, for the few kept private.
struct NoReferences : engine::LoadContext {
  // Both lookups give null, so setField suits plain values such as numbers, strings and arrays of
  // them, not references to objects or assets.
  engine::GameObject* resolveObject(const std::string&, std::string&) override { return nullptr; }
  engine::Asset* resolveAsset(const std::string&, const std::string&, std::string&) override { return nullptr; }
};
// Writes through the type's field description, which also reaches private fields. The name has to
// be a field of that type. A failed assertion here leaves only this helper, and the calling test
// goes on.
void setField(engine::Component& c, const std::string& name, const engine::Value& v) {
  NoReferences none;
  std::string error;
  ASSERT_TRUE(c.type().field(name)->assign(c, v, none, error)) << error;
}

// Course volumes handed to the vehicle's trigger handlers directly, as the
// physics step reports them.
class VehicleTriggers : public testing_support::LevelTest {
 protected:
  // Mode and level are stored before the build so that the scene starts with them. Must run before
  // a test touches the effects, label or bar, since they are created and wired here.
  void course(int32_t mode, int checkpoints = 3) {
    progress(mode, 0);
    build();
    engine::GameObject* levelObject = level->levels[0];
    // The level stays off while its controller is added and given its list, so that activation
    // finds the list complete.
    levelObject->setActive(false);
    auto* cc = levelObject->addComponent<game::CheckpointController>();
    // Only the first checkpoint starts on; with three the list begins as on, off, off.
    for (int i = 0; i < checkpoints; ++i)
      cc->checkPoints.push_back(volume("Levels/Level0/CP" + std::to_string(i), "checkpoint", i == 0));
    cc->confettiParticles = make("Levels/Level0/Confetti", false);
    levelObject->setActive(true);
    auto& t = trigger();
    // The effects start hidden, so one that is shown later was switched on by the code under test.
    t.finalconfeti = make("Fx/Final", false);
    t.checkpoint = make("Fx/Checkpoint", false);
    t.coinParticl = make("Fx/Coins", false);
    t.vehicleRotcam = make("Fx/FinishCamera", false);
    t.mudparticle = make("Fx/Mud", false);
    t.cointxt = make("Ui/GamePlay/Coins")->addComponent<engine::Text>();
    t.fillImg = make("Ui/GamePlay/Bar/Fill")->addComponent<engine::Image>();
    t.fillImg->setFillAmount(0);
    object("Ui/GamePlay/Bar").setActive(false);
    // One frame passes before the first contact, to put the new objects' start-up behind it.
    frames(1);
  }
  engine::GameObject* volume(const std::string& path, const std::string& tag, bool active = true) {
    engine::GameObject* o = make(path, active);
    o->setTag(tag);
    o->addComponent<engine::BoxCollider>()->setTrigger(true);
    return o;
  }
  engine::Collider& collider(engine::GameObject* o) { return *o->getComponent<engine::Collider>(); }
  // Keeps the order of the controller's list, so the flags can be compared position by position.
  std::vector<bool> checkpointsShown() {
    std::vector<bool> out;
    for (auto* cp : game::CheckpointController::Instance()->checkPoints) out.push_back(cp->activeSelf());
    return out;
  }
  // Counts recorded sound events by the source's path, so repeated plays are told apart from a
  // single one.
  int played(engine::AudioSource* s) { return count("sound", "source", s->gameObject().path()); }
  bool kinematic() { return vehicle(0).getComponent<engine::RigidBody>()->isKinematic(); }
  // Starts the fixture again within one test. Pointers taken from the earlier scene must not be
  // used afterwards.
  void fresh() {
    TearDown();
    SetUp();
  }
};

}  // namespace

// Contacts with volumes 0, 2, 2 and 1 move the list from CP0 to CP1, then CP2, then to none, where
// it stays. The touched volume does not decide which one comes next.
TEST_F(VehicleTriggers, CheckpointsAreTakenInOrderWhicheverVolumeIsTouched) {
  course(0);
  auto& t = trigger();
  auto* cps = &game::CheckpointController::Instance()->checkPoints;
  struct Step {
    int touched;
    std::vector<bool> shown;
  } steps[] = {
      {0, {false, true, false}}, {2, {false, false, true}}, {2, {false, false, false}}, {1, {false, false, false}}};
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("contact " + std::to_string(++n));
    t.onTriggerEnter(collider((*cps)[s.touched]));
    EXPECT_EQ(checkpointsShown(), s.shown);
    EXPECT_TRUE(shown("Fx/Checkpoint"));  // the effect and sound even after the last
  }
  EXPECT_EQ(played(audio->checkPointSound), 4);
  runFor(1.1);
  EXPECT_FALSE(shown("Fx/Checkpoint"));
}

// The score is 100 before any bag and still 100 after the first, so five bags give 500, not 600.
// The coins after completion are 500 above the score in each row: 200 becomes 700.
TEST_F(VehicleTriggers, BagsCountAHundredEachFromTheSecondAndTheLabelShowsTheLatestScore) {
  struct Case {
    int bags;
    int32_t score;
    int32_t coins;
  } cases[] = {{0, 100, 600}, {1, 100, 600}, {2, 200, 700}, {5, 500, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bags) + " bags");
    fresh();
    course(0);
    auto& t = trigger();
    for (int i = 0; i < c.bags; ++i) {
      engine::GameObject* bag = volume("Bags/Bag" + std::to_string(i), "TrashBag");
      t.onTriggerEnter(collider(bag));
      EXPECT_FALSE(bag->activeSelf());
      // Only the first bag is followed by a wait; the others are all taken together half a second
      // after it.
      if (i == 0) runFor(0.5);  // the next one within the second
    }
    EXPECT_EQ(t.coinsScore, c.score);
    if (c.bags > 0) {
      EXPECT_TRUE(shown("Ui/CoinImage"));
      runFor(0.6);  // a second after the first bag
      EXPECT_FALSE(shown("Ui/CoinImage"));
      // Now 1.6 s after the first bag and 1.1 s after the others, late enough for the label to
      // have caught up with the last of them.
      runFor(0.5);
      EXPECT_EQ(t.cointxt->text(), std::to_string(c.score));
    }
    level->LevelCompleted();
    EXPECT_EQ(game::PlayerPrefsHandler::CoinsPrice(), c.coins);
  }
}

TEST_F(VehicleTriggers, TheFinishWinsAfter2Point3SecondsAndFreezesAtOnceOnlyInTheCargoMode) {
  for (int32_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    fresh();
    course(mode);
    trigger().onTriggerEnter(collider(volume("Finish", "Finish")));
    // In the other modes the vehicle is still free to roll between the contact and the win.
    EXPECT_EQ(kinematic(), mode == 2);
    EXPECT_TRUE(shown("Levels/Level0/Confetti"));
    EXPECT_TRUE(shown("Fx/Final"));
    // 2.25 s lies just before the win and the further 0.1 s just after it, which pins the delay
    // from both sides.
    runFor(2.25);
    EXPECT_FALSE(shown("Ui/Win"));
    EXPECT_EQ(kinematic(), mode == 2);
    runFor(0.1);
    EXPECT_TRUE(shown("Ui/Win"));
    EXPECT_TRUE(kinematic());
    EXPECT_FALSE(shown("Fx/Final"));  // the 2 s clean-up ran first
    // The log line belongs to the immediate freeze. The freeze that comes with the win leaves no
    // such line, so the other modes count 0.
    auto logs = events("log", "text");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "kinematic true"), mode == 2 ? 1 : 0);
  }
}

// No time passes between contact and checks, so the panel and the freeze must come from the
// handler call itself.
TEST_F(VehicleTriggers, WaterFailsTheLevelAtOnce) {
  course(0);
  trigger().onTriggerEnter(collider(volume("Pond", "water")));
  EXPECT_TRUE(shown("Ui/Fail"));
  EXPECT_TRUE(kinematic());
}

TEST_F(VehicleTriggers, TheCargoBarFiresAtThe101stStayReport) {
  course(2);
  // The parent is kept apart from the volume that reports, because completing the bar must switch
  // off the parent.
  engine::GameObject* zone = make("DropZone");
  engine::GameObject* inner = volume("DropZone/Volume", "Finishcargo");
  auto& t = trigger();
  // A hundred reports freeze the vehicle and show the bar but leave it short of full.
  for (int i = 0; i < 100; ++i) t.onTriggerStay(collider(inner));
  EXPECT_TRUE(kinematic());
  EXPECT_TRUE(shown("Ui/GamePlay/Bar"));
  EXPECT_LT(t.fillImg->fillAmount(), 1.0f);
  EXPECT_TRUE(zone->activeSelf());
  t.onTriggerStay(collider(inner));
  EXPECT_EQ(t.fillImg->fillAmount(), 1.0f);
  EXPECT_FALSE(object("Ui/GamePlay/Bar").activeSelf());
  EXPECT_FALSE(zone->activeSelf());
  EXPECT_TRUE(shown("Fx/FinishCamera"));
  EXPECT_EQ(played(audio->confettiSound), 1);
  t.onTriggerStay(collider(inner));  // a report after the end starts nothing more
  EXPECT_EQ(played(audio->confettiSound), 1);
  // The win has to come between 3.4 and 3.6 s after the bar fills, later than at the drive-through
  // finish.
  runFor(3.4);
  EXPECT_FALSE(shown("Ui/Win"));
  runFor(0.2);
  EXPECT_TRUE(shown("Ui/Win"));
}

TEST_F(VehicleTriggers, OnlyTheCargoFinishSwitchesTheFinishCameraOnAndNoOutcomeHidesTheControls) {
  enum class End { Water, Finish, TimeUp, CargoFinish };
  struct Case {
    const char* what;
    int32_t mode;
    End end;
    const char* panel;
    bool finishCamera;
  } cases[] = {
      {"water", 0, End::Water, "Ui/Fail", false},
      {"the drive-through finish", 0, End::Finish, "Ui/Win", false},
      {"time-up", 0, End::TimeUp, "Ui/TimeUp", false},
      {"the cargo finish", 2, End::CargoFinish, "Ui/Win", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    course(c.mode);
    level->mobilecontrols = make("Controls");
    auto& t = trigger();
    switch (c.end) {
      case End::Water:
        t.onTriggerEnter(collider(volume("Pond", "water")));
        break;
      case End::Finish:
        t.onTriggerEnter(collider(volume("Finish", "Finish")));
        break;
      case End::TimeUp:
        // Time-up has no volume to touch, so the level is told directly.
        level->TimeUpPanel();
        break;
      case End::CargoFinish: {
        engine::GameObject* zone = volume("DropZone/Volume", "Finishcargo");
        // 101 reports is the number that fills the bar.
        for (int i = 0; i < 101; ++i) t.onTriggerStay(collider(zone));
        break;
      }
    }
    // Four seconds outlast the longest delay, the cargo finish's wait of about 3.5 s.
    runFor(4);
    EXPECT_TRUE(shown(c.panel));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_EQ(shown("Fx/FinishCamera"), c.finishCamera);
  }
}

TEST_F(VehicleTriggers, GatesSwingEachTimeButTheLeverSoundsOnlyAtTheFirstOpeningAndClosingIn10Seconds) {
  course(0);
  // The arm is made before the post so that it is child 0, the one the handlers animate. Its two
  // parameters must exist before they are set.
  auto gate = [&](const std::string& name) {
    engine::GameObject* g = volume(name, "checkpost");
    engine::GameObject* arm = make(name + "/Arm");
    setField(*arm->addComponent<engine::Animator>(), "parameters", engine::Value::Array{"isopen", "isclose"});
    make(name + "/Post");
    return g;
  };
  engine::GameObject* first = gate("Gate1");
  engine::GameObject* second = gate("Gate2");
  auto& t = trigger();
  auto* arm = first->transform().child(0)->gameObject().getComponent<engine::Animator>();
  t.onTriggerEnter(collider(first));
  EXPECT_TRUE(arm->getBool("isopen"));
  EXPECT_FALSE(arm->getBool("isclose"));
  t.onTriggerExit(collider(first));
  EXPECT_FALSE(arm->getBool("isopen"));
  EXPECT_TRUE(arm->getBool("isclose"));
  runFor(4);
  t.onTriggerEnter(collider(second));
  t.onTriggerExit(collider(second));
  // Two sounds in all, one opening and one closing at the first gate; the second gate, 4 s later,
  // adds none.
  EXPECT_EQ(played(audio->liversound), 2);
  runFor(6.1);  // 10 s after the first closing the sounds are armed again
  t.onTriggerEnter(collider(second));
  EXPECT_EQ(played(audio->liversound), 3);
}

TEST_F(VehicleTriggers, TheMudSprayIsOffWhenSlowWhicheverRuleLooks) {
  // Speed comes from the vehicle's body; without a drive package on the
  // fixture's vehicle it reads 0, so only the slow half of each rule shows.
  for (int32_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    fresh();
    course(mode);
    // Switched on by hand, so that a rule which switches it off can be seen to act.
    object("Fx/Mud").setActive(true);
    trigger().onTriggerStay(collider(volume("Road", "road")));
    EXPECT_EQ(shown("Fx/Mud"), mode != 2);  // roads spray in the cargo mode only
    object("Fx/Mud").setActive(true);
    // The second rule runs with the frame and needs no contact; it hides the spray in all four
    // modes.
    frames(1);
    EXPECT_FALSE(shown("Fx/Mud"));
  }
}

TEST_F(VehicleTriggers, TheCargoModeShowsTheLevelsPropSetASecondIn) {
  // Level 1 of mode 2 must bring up Set1. The sets start hidden and are attached before the second
  // has passed.
  progress(2, 1);
  build();
  auto& t = trigger();
  t.props = make("Props");
  for (int i = 0; i < 3; ++i) make("Props/Set" + std::to_string(i), false);
  runFor(0.9);
  EXPECT_FALSE(shown("Props/Set1"));
  runFor(0.2);
  EXPECT_TRUE(shown("Props/Set1"));
  EXPECT_FALSE(shown("Props/Set0"));
}
