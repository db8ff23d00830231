/*
 * Checks how a level announces its objective and how its list of checkpoints moves on. Switching
 * the level on starts the typing, so mode, list and panel text are prepared while it is off. The
 * typing test then steps single frames and measures game time against the expected pace. The
 * catcher test hands over colliders directly, without the physics step.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Widgets.h"
#include "game/course/CheckPointCatcher.h"
#include "game/course/CheckpointController.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

using game::CheckpointController;
using game::PlayerPrefsHandler;

namespace {

// The fixture scene "Course": a level object (off) with five checkpoints and
// the objective panel it types into.
class Checkpoints : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
  }
  // The mode is stored before the scene starts, and activation comes last because it types the
  // first character at once. The scene supplies five checkpoints; a larger count would add null
  // entries to the list.
  void startLevel(int32_t mode, size_t checkpoints, const std::string& shown = "") {
    PlayerPrefsHandler::setSelectedModeNumber(mode);
    start("Course");
    controller().checkPoints.resize(checkpoints);
    objective().setText(shown);
    object("Levels/Level").setActive(true);
  }
  CheckpointController& controller() { return *object("Levels/Level").getComponent<CheckpointController>(); }
  engine::Text& objective() { return component<engine::Text>("Ui/Objective/Text"); }
  bool typing() { return component<engine::AudioSource>("Ui/Typing").isPlaying(); }
  bool okShown() { return object("Ui/Objective/Ok").activeSelf(); }
  double now() { return engine().clock().gameTime(); }
};

}  // namespace

TEST_F(Checkpoints, TheObjectiveIsTypedACharacterAtATimeThenTheOkButtonFollowsTwoSecondsLater) {
  struct Case {
    int32_t mode;
    size_t checkpoints;
    std::string shown;  // what the widget held before
    std::string sentence;
    bool withSound;
  };
  const std::string cargo = " DROP THE CARGO TO THE DESTINATION AND PICKUP CHECKPOINTS AND COINS BAG!!!";
  // The third row shows that typing appends to what the widget already holds. A level without
  // checkpoints still gets its sentence, with the number 0.
  const Case cases[] = {
      {0, 5, "", " PICKUP 5 CHECKPOINTS AND COINS BAG AND ENJOY YOUR JOURNEY!!!", false},
      {3, 0, "", " PICKUP 0 CHECKPOINTS AND COINS BAG AND ENJOY YOUR JOURNEY!!!", false},
      {1, 3, "GO:", "GO: PICKUP 3 CHECKPOINTS AND COINS BAG AND ENJOY YOUR JOURNEY!!!", false},
      {2, 5, "", cargo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    startLevel(c.mode, c.checkpoints, c.shown);
    // Only the added characters take time. For the 61-character sentence 60 waits remain after the
    // first character, at two frames each about 2 s.
    size_t typed = c.sentence.size() - c.shown.size();
    EXPECT_EQ(objective().text(), c.shown + c.sentence.substr(c.shown.size(), 1)) << "the first character at once";
    // The wait below gives up after 5 s, so typing that stalls fails the comparison and does not
    // hang the test.
    double began = now();
    frames(1);
    EXPECT_EQ(typing(), c.withSound);
    while (objective().text().size() < c.sentence.size() && now() < began + 5) frames(1);
    EXPECT_EQ(objective().text(), c.sentence);
    // 0.03 s a character, rounded up to whole frames of 1/60 s.
    EXPECT_NEAR(now() - began, (typed - 1) * 0.0333, 0.05);
    frames(3);
    EXPECT_FALSE(typing()) << "the sound ends with the sentence";
    double typedAt = now();
    while (!okShown() && now() < typedAt + 3) frames(1);
    EXPECT_NEAR(now() - typedAt, CheckpointController::kOkButtonDelay, 0.05);
    EXPECT_EQ(objective().text(), c.sentence) << "nothing more is typed";
  }
  // The length includes the leading space and holds for a count of one digit.
  EXPECT_EQ(CheckpointController::objectiveFor(0, 5).size(), 61u);
  EXPECT_EQ(cargo.size(), 74u);
}

TEST_F(Checkpoints, TheCatcherMovesTheListOnOnlyForCheckpointsAndStopsAfterTheLast) {
  startLevel(0, 2);
  engine::GameObject* catcherObject = scene().createObject("Catcher");
  auto* catcher = catcherObject->addComponent<game::CheckPointCatcher>();
  // Each meeting uses a new volume that is not in the list, so the tag alone decides whether the
  // list moves.
  auto meet = [&](const std::string& tag) {
    engine::GameObject* volume = scene().createObject("Volume");
    volume->setTag(tag);
    catcher->onTriggerEnter(*volume->addComponent<engine::BoxCollider>());
  };
  auto shown = [&] {
    std::string s;
    for (engine::GameObject* cp : controller().checkPoints) s += cp->activeSelf() ? '1' : '0';
    return s;
  };
  // Other tags leave the list as it is. The second checkpoint contact hides the last entry, and a
  // third finds nothing more to show.
  const std::pair<const char*, const char*> steps[] = {
      {"Finish", "10"}, {"checkpoint", "01"}, {"water", "01"}, {"checkpoint", "00"}, {"checkpoint", "00"}};
  for (auto [tag, after] : steps) {
    meet(tag);
    EXPECT_EQ(shown(), after) << tag;
  }
  // CP2 was cut from the list when it was shortened to two, so it must stay off even after the
  // last step.
  EXPECT_FALSE(object("Levels/Level/Checkpoints/CP2").activeSelf()) << "only the level's list, not the scene's";
}
