/*
 * Feeds small course scenes to the course check and compares what it reports. A helper builds the
 * named scene from the fixtures folder and returns the messages as plain text; the parameterised
 * test then expects either none or a single one with the right prefix and wording. The table at
 * the end pairs scenes with their expected messages.
 */
#include "game/course/CourseCheck.h"

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace {

struct Fault {
  const char* scene;     // tests/fixtures/courses/scenes/NAME.json: one level with one fault
  const char* object;    // the object the fault names
  const char* expected;  // part of the message ("" for the clean course: no fault at all)
};

// The scene uses the engine's scheduler, so it is declared after the engine and destroyed before
// it. The messages are returned as strings and outlive both.
std::vector<std::string> faultsOf(const std::string& scene) {
  engine::Engine engine({std::string(TREKMOOR_FIXTURES_DIR) + "/courses", "courses", 1});
  engine::Scene built(engine.scheduler(), scene, 0);
  engine::SceneBuilder builder(engine.content(), engine.assets());
  std::string file = "scenes/" + scene + ".json";
  auto issues = builder.build(file, built);
  // A fixture that does not build properly is reported as such here, so it is not mistaken for a
  // course fault.
  EXPECT_TRUE(issues.empty()) << scene << ": " << (issues.empty() ? "" : issues.front().text());
  return game::CourseCheck::faults(built, file);
}

class CourseFaults : public ::testing::TestWithParam<Fault> {};

}  // namespace

// Each fixture holds one course with one thing a player would hit; the check
// reports exactly that, naming the scene file and the object.
TEST_P(CourseFaults, EachFaultIsFoundAndNamed) {
  const Fault& f = GetParam();
  std::vector<std::string> faults = faultsOf(f.scene);
  // An empty expectation means the course must pass; the streamed message is evaluated only on
  // failure, when there is a first fault to print.
  if (!*f.expected) {
    EXPECT_TRUE(faults.empty()) << faults.front();
    return;
  }
  // Stops the test unless there is one fault, as the lines below index the list.
  ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.front() + " ... " + faults.back());
  std::string where = std::string("scenes/") + f.scene + ".json: " + f.object + ": ";
  // A result of 0 means that the message begins with the scene file and the object, such as
  // "scenes/too-steep.json: Level/Finish: ".
  EXPECT_EQ(faults[0].rfind(where, 0), 0u) << faults[0];
  EXPECT_NE(faults[0].find(f.expected), std::string::npos) << faults[0];
}

// Besides the clean course, the ford has an empty expectation: that way through must be accepted,
// whereas the pond in "through-water" blocks it.
INSTANTIATE_TEST_SUITE_P(
    Courses, CourseFaults,
    ::testing::Values(Fault{"clean", "", ""},
                      Fault{"road-off-ground", "Level/Ground", "the road leaves the ground at its point 1 (2.0, 100.0)"},
                      Fault{"checkpoint-off-ground", "Level/Checkpoints/CP0", "lies off the ground at (80.0, 100.0)"},
                      Fault{"too-steep", "Level/Finish", "cannot be reached from CP0: the ground falls"},
                      Fault{"buried", "Level/Checkpoints/CP0", "is buried 3.0 m in the ground"},
                      Fault{"floating", "Level/Checkpoints/CP0", "floats 8.0 m above the ground"},
                      Fault{"under-water", "Level/Checkpoints/CP0", "lies under the water of Level/Water/Pond0"},
                      Fault{"through-water", "Level/Finish",
                            "cannot be reached from CP0: the way runs into the water of Level/Water/Pond0 at (30.0, 146.0)"},
                      Fault{"through-ford", "", ""},
                      Fault{"in-scenery", "Level/Checkpoints/CP0", "stands inside the scenery Level/Scenery/Rock"},
                      Fault{"rock-on-the-way", "Level/Finish",
                            "cannot be reached from CP0: the way runs into the rock Level/Rocks/Rock0"},
                      Fault{"in-scattered-scenery", "Level/Finish",
                            "stands inside the scenery Level/Landscape/Stones (copy 1 at (31.0, 188.0))"}),
    [](const ::testing::TestParamInfo<Fault>& info) {
      // GoogleTest does not accept hyphens in test names, so "too-steep" becomes "too_steep".
      std::string name = info.param.scene;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });
