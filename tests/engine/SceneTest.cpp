/*
 * Runs small scenes from the test content through an engine and checks what is found, kept or lost
 * as they start, reload and give way to one another. A test calls start to bring a scene up,
 * frames to step it, and object or component to reach into it by path. Loading and reloading only
 * ask for a change, which comes at the end of a frame, so a frame has to run before the new scene
 * is looked at. Static values such as Revisit::visits and the journal outlive a scene, so the
 * tests that count with them reset them first.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"
#include "support/EngineFixture.h"
#include "support/TestTypes.h"

using testing_support::EngineTest;
using testing_support::journal;
using testing_support::Probe;

namespace {

// Registers itself as it wakes and keeps the answer, so a test can see which instance was
// accepted. A refused one has its object marked for destruction.
class Solo : public engine::Component, public engine::SceneSingleton<Solo> {
  TREKMOOR_REFLECT(Solo)

 public:
  void awake() override { kept = registerInstance(this); }
  bool kept = false;
};

// Stores itself on its first frame, as the game's LatestStarted classes do.
class Latest : public engine::Component, public engine::SceneSingleton<Latest, engine::SingletonRule::LatestStarted> {
 public:
  // Registering in start and not in awake means there is no instance until the first frame has
  // run.
  void start() override { registerInstance(this); }
};

// Counts its awakenings in a static that outlives every scene.
class Revisit : public engine::Component {
  TREKMOOR_REFLECT(Revisit)

 public:
  static inline int visits = 0;
  // The value -1 marks a component that has not woken. The first to wake after a reset of visits
  // sees 1, the next one 2.
  int seenAtAwake = -1;
  void awake() override { seenAtAwake = ++visits; }
};

// Looks an object up by name as soon as it wakes, while its scene goes live.
class NameSeeker : public engine::Component {
  TREKMOOR_REFLECT(NameSeeker)
 public:
  std::string wanted;
  engine::GameObject* found = nullptr;
  void awake() override { found = scene().findByName(wanted); }
};

}  // namespace

// Only wanted is open to scene files; found is a result and stays out of the registration.
TREKMOOR_REGISTER(NameSeeker, "NameSeeker", t) { t.FIELD(wanted); }
TREKMOOR_REGISTER(Solo, "Solo", t) {}
TREKMOOR_REGISTER(Revisit, "Revisit", t) {}

class Scenes : public EngineTest {
 protected:
  // The types are registered in the constructor, before any test body starts a scene that names
  // them.
  Scenes() { testing_support::registerTestTypes<NameSeeker, Solo, Revisit>(); }
};

TEST_F(Scenes, ASingletonKeepsTheFirstInstanceAndTheSecondDestroysItsOwnObject) {
  start("Singletons");
  EXPECT_TRUE(component<Solo>("First").kept);
  // Destruction is only pending at this point: the object can still be reached, and it is gone
  // after the next frame.
  EXPECT_TRUE(object("Second").destroyPending());
  EXPECT_EQ(Solo::Instance(), &component<Solo>("First"));
  frames(1);
  EXPECT_FALSE(scene().find("Second"));
}

TEST_F(Scenes, AStoredSingletonFromAnEarlierSceneCountsAsNone) {
  start("Singletons");
  // This pointer is kept for comparison only. After the reload its object no longer exists, so it
  // must not be followed.
  Solo* first = Solo::Instance();
  engine().scenes().reload();
  frames(1);
  Solo* now = Solo::Instance();
  ASSERT_TRUE(now);
  EXPECT_NE(now, first);  // the old one's object went with its scene
  EXPECT_TRUE(now->kept);
  engine().scenes().load("Empty");
  frames(1);
  // The new scene has no Solo, so the result must be null and not the stored pointer into the
  // scene before.
  EXPECT_EQ(Solo::Instance(), nullptr);
}

TEST_F(Scenes, ALatestStartedSingletonIsTheOneThatStartedLastAndIsNeverLookedUp) {
  start("Empty");
  Latest* first = scene().createObject("First")->addComponent<Latest>();
  Latest* second = scene().createObject("Second")->addComponent<Latest>();
  EXPECT_EQ(Latest::Instance(), nullptr);  // none has started: no lookup
  // Both start in this frame in the order they were created, so the second is the last to
  // register.
  frames(1);
  EXPECT_EQ(Latest::Instance(), second);
  EXPECT_FALSE(first->gameObject().destroyPending());  // no duplicate check
  scene().destroy(second->gameObject());
  frames(1);
  EXPECT_EQ(Latest::Instance(), nullptr);  // the earlier one is not taken up again
}

TEST_F(Scenes, AReloadStartsEverythingAfreshWhileAStaticValueLivesOn) {
  Revisit::visits = 0;
  start("Singletons");
  // Raises the old component's value to 101. The 2 found after the reload then shows a new
  // component, woken as the second visit, and not the old one carried over.
  component<Revisit>("Counter").seenAtAwake += 100;  // scene state
  engine().scenes().reload();
  EXPECT_EQ(scene().name(), "Singletons");  // not before the end of the frame
  frames(1);
  EXPECT_EQ(component<Revisit>("Counter").seenAtAwake, 2);
  EXPECT_EQ(Revisit::visits, 2);
}

TEST_F(Scenes, AHeldBackgroundLoadReportsNinetyPercentAndNeverSwitchesUntilReleased) {
  start("Lifecycle");
  auto op = engine().scenes().loadAsync("Other");
  EXPECT_FLOAT_EQ(op->progress(), 0);
  // Far more frames than the load needs, to show that waiting alone never switches the scene.
  for (int i = 0; i < 600; ++i) {
    frames(1);
    ASSERT_FALSE(op->isDone());
    ASSERT_EQ(scene().name(), "Lifecycle");
  }
  // 0.9 means loaded but held back; the last tenth belongs to the switch itself.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation(true);
  frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(scene().name(), "Other");
}

TEST_F(Scenes, OnlyScenesNamedInThePackLoad) {
  start("Lifecycle");
  // A name that is not in the pack and an index past its end are both refused at once, and the
  // running scene stays.
  EXPECT_FALSE(engine().scenes().load("../../etc/passwd"));
  EXPECT_FALSE(engine().scenes().load(99));
  frames(1);
  EXPECT_EQ(scene().name(), "Lifecycle");
}

TEST_F(Scenes, PrefabInstancesResolveTheirOwnPathsAndTakeOverrides) {
  start("Prefabs");
  Probe& first = component<Probe>("First");
  Probe& second = component<Probe>("Second");
  EXPECT_EQ(first.label, "crate");
  // The prefab names its lid by a path of its own, so each instance has to find its own lid and
  // not the first one in the scene. The lid of Second points to First because the scene overrides
  // it.
  EXPECT_EQ(first.partner, &object("First/Lid"));
  EXPECT_EQ(component<Probe>("First/Lid").partner, &object("First"));
  EXPECT_EQ(second.label, "second");
  EXPECT_EQ(second.partner, &object("Second/Lid"));
  EXPECT_EQ(component<Probe>("Second/Lid").partner, &object("First"));
  EXPECT_FALSE(object("Second/Lid").activeSelf());
  EXPECT_EQ(second.others, (std::vector<engine::GameObject*>{&object("First"), &object("First/Lid")}));
  EXPECT_EQ(object("First").tag(), "box");
  EXPECT_EQ(object("First").transform().position(), (engine::Vec3{1, 2, 3}));
}

TEST_F(Scenes, AButtonRunsItsBindingsInOrder) {
  start("Prefabs");
  // Clears what the components wrote while the scene started, so that only the click is left to
  // compare.
  journal().clear();
  component<engine::Button>("Button").click();
  EXPECT_EQ(journal(), (std::vector<std::string>{"crate:PingN 3", "second:Ping"}));
  EXPECT_EQ(component<Probe>("First").count, 3);
}

TEST_F(Scenes, LookupsByPathTagAndType) {
  start("Prefabs");
  EXPECT_EQ(scene().find("First/Lid"), &object("First/Lid"));
  EXPECT_EQ(scene().find("First/Nope"), nullptr);
  EXPECT_EQ(scene().findWithTag("box"), &object("First"));
  EXPECT_EQ(scene().findAllWithTag("box").size(), 2u);
  EXPECT_EQ(scene().findObjectsOfType<Probe>().size(), 3u);  // Second/Lid is inactive
  // With inactive objects included there are four: First, Second and a lid for each.
  EXPECT_EQ(scene().findObjectsOfType<Probe>(true).size(), 4u);
  EXPECT_EQ(object("First/Lid").path(), "First/Lid");
}

TEST_F(Scenes, LookupsByNameReachAnyDepthAndSkipWhatIsSwitchedOff) {
  start("Lookup");
  // Found from an object that woke before the one it wants went live.
  EXPECT_EQ(component<NameSeeker>("Seeker").found, &object("Outer/Middle/Deep"));
  EXPECT_EQ(scene().findByName("Middle"), &object("Outer/Middle"));
  EXPECT_EQ(scene().findByName("Hidden"), nullptr);
  EXPECT_EQ(scene().findByName("UnderHidden"), nullptr);
  // UnderHidden is off only because its parent is, and the plain search skips it all the same. The
  // flag brings back both sorts.
  EXPECT_EQ(scene().findByName("UnderHidden", true), &object("Outer/Hidden/UnderHidden"));
  EXPECT_EQ(scene().findByName("Nowhere", true), nullptr);
  object("Outer/Middle").setActive(false);
  EXPECT_EQ(scene().findByName("Deep"), nullptr);
}

TEST(EngineShutdown, AnEngineStopsCleanlyWithASceneWhoseComponentsCallItOnTheWayOut) {
  // A playing audio source stops itself through the engine when its scene is unloaded.
  engine::Engine e({testing_support::fixtureContent(), "test", 1});
  e.start("Empty");
  engine::GameObject* o = e.activeScene()->createObject("Speaker");
  o->addComponent<engine::AudioSource>()->setClip(e.assets().get<engine::AudioClip>("beep"));
  o->getComponent<engine::AudioSource>()->play();
  // The source has to be playing here, or the shutdown at the end of the test would have nothing
  // to stop. The engine is destroyed as it goes out of scope, with the scene still loaded.
  ASSERT_TRUE(o->getComponent<engine::AudioSource>()->isPlaying());
}
