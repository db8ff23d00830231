#include <gtest/gtest.h>

#include "engine/scene/ContentLibrary.h"
#include "engine/terrain/Terrain.h"
#include "game/course/CourseEdges.h"
#include "game/level/LevelCourseGenerator.h"
#include "support/EngineFixture.h"

using game::LevelCourseGenerator;

namespace {

engine::Value course(const std::string& json) {
  return engine::parseJson(json, "test");
}

const char* kGood = R"({"generate": "levelCourse", "path": "Levels/Level0",
  "terrain": {"size": [100, 200], "cellSize": 4, "waves": [[2, 0.05, 0.02]]},
  "road": [[50, 10], [55, 80], [45, 150], [50, 190]], "bags": [0.5, 1.5], "gates": [1.3], "ramps": [2.4],
  "water": [[20, 20, 10, 10]]})";

class CourseGenerator : public testing_support::EngineTest {};

const engine::Value* child(const engine::Value& node, const std::string& name) {
  for (const engine::Value& c : node.find("children")->asArray())
    if (const engine::Value* n = c.find("name"); n && n->asString() == name) return &c;
  return nullptr;
}

// A child of the level's part built when it starts.
const engine::Value* later(const engine::Value& contents, const std::string& name) { return child(contents, name); }

}  // namespace

TEST_F(CourseGenerator, ALevelHasItsCheckpointsBetweenStartAndGoalWithOnlyTheFirstOn) {
  engine::Value level = LevelCourseGenerator::expand(course(kGood), engine().content());
  EXPECT_EQ(level.find("name")->asString(), "Level0");
  EXPECT_FALSE(level.find("active")->asBool());
  // At load only the start pose is built; the course comes when the level starts.
  ASSERT_EQ(level.find("children")->asArray().size(), 1u);
  ASSERT_NE(child(level, "Start"), nullptr);
  EXPECT_EQ(level.find("later")->find("generate")->asString(), LevelCourseGenerator::kContentsName);
  engine::Value contents = LevelCourseGenerator::expandContents(*level.find("later"), engine().content());
  EXPECT_EQ(later(contents, "Start"), nullptr);
  auto& list = later(contents, "Checkpoints")->find("children")->asArray();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].find("prefab")->asString(), "course/checkpoint");
  EXPECT_EQ(list[0].find("active"), nullptr);
  EXPECT_FALSE(list[1].find("active")->asBool());
  EXPECT_EQ(later(contents, "Finish")->find("prefab")->asString(), "course/finish");
  EXPECT_EQ(later(contents, "Bags")->find("children")->asArray().size(), 2u);
  EXPECT_EQ(later(contents, "Gates")->find("children")->asArray().size(), 1u);
  auto& ramps = later(contents, "Ramps")->find("children")->asArray();
  ASSERT_EQ(ramps.size(), 1u);
  EXPECT_EQ(ramps[0].find("prefab")->asString(), "course/ramp");
  const engine::Value* controller = &level.find("components")->asArray().front();
  EXPECT_EQ(controller->find("type")->asString(), "CheckpointController");
  const engine::Value* fields = contents.find("set")->find("CheckpointController");
  EXPECT_EQ(fields->find("confettiParticles")->asString(), "Levels/Level0/Finish/Confetti");
  // Everything stands on the level's own ground: the start where the terrain is.
  // The start keeps its place along the road; its height comes with the ground.
  auto atLoad = child(level, "Start")->find("position")->asArray();
  auto start = contents.find("overrides")->find("Start")->find("position")->asArray();
  EXPECT_EQ(atLoad[0].asNumber(), start[0].asNumber());
  EXPECT_EQ(atLoad[2].asNumber(), start[2].asNumber());
  engine::Terrain ground;
  ground.size = {100, 200};
  ground.cellSize = 4;
  ground.waves = {{2, 0.05f, 0.02f}};
  ground.road = {{50, 10}, {55, 80}, {45, 150}, {50, 190}};
  ground.rimWidth = game::CourseEdges::kRimWidth;  // every course's bank along its edges
  ground.rimHeight = game::CourseEdges::kRimHeight;
  EXPECT_NEAR(start[1].asNumber(), ground.localHeightAt(50, 10) + 0.6, 1e-3);
}

TEST_F(CourseGenerator, BadDescriptionsAreRefusedNamingTheLevelAndTheKey) {
  struct Case {
    const char* change;  // replaces the good description's road line
    const char* from;
    const char* expected;
  } cases[] = {
      {R"("road": [[50, 10], [50, 190]],)", R"("road": [[50, 10], [55, 80], [45, 150], [50, 190]],)", "road"},
      {R"("road": [[50, 10], [55, 80], [45, 150], [50, 290]],)",
       R"("road": [[50, 10], [55, 80], [45, 150], [50, 190]],)", "off the ground"},
      {R"("bags": [3.5],)", R"("bags": [0.5, 1.5],)", "bags"},
      {R"("ramps": [-1],)", R"("ramps": [2.4],)", "ramps"},
      {R"("goal": "parking", "bags": [],)", R"("bags": [0.5, 1.5],)", "goal"},
      {R"("goal": "hold", "bags": [],)", R"("bags": [0.5, 1.5],)", "slider"},
      {R"("hills": 3, "bags": [],)", R"("bags": [0.5, 1.5],)", "hills: unknown key"},
      {R"("size": [100, 200], "cellSize": 0,)", R"("size": [100, 200], "cellSize": 4,)", "cellSize"},
      {R"("size": [130e6, 200], "cellSize": 4,)", R"("size": [100, 200], "cellSize": 4,)", "at most 4096 cells a side"},
      {R"("road": [[50, 10], [55, 80], [45, 150], [-2147483649, 190]],)",
       R"("road": [[50, 10], [55, 80], [45, 150], [50, 190]],)", "off the ground"},
      {R"("water": [], "mudPits": [[55, 80, 0]])", R"("water": [[20, 20, 10, 10]])", "mudPits: a pit's radius"},
      {R"("water": [], "mudPits": [[55, 80]])", R"("water": [[20, 20, 10, 10]])", "mudPits: expected 3 numbers"},
      {R"("water": [], "fords": [[150, 80, 20, 8]])", R"("water": [[20, 20, 10, 10]])", "fords: a ford off the ground"},
      {R"("water": [], "fords": [[50, 80, 20, -1]])", R"("water": [[20, 20, 10, 10]])", "fords: a ford's width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    std::string text = kGood;
    text.replace(text.find(c.from), std::string(c.from).size(), c.change);
    try {
      LevelCourseGenerator::expand(course(text), engine().content());
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(e.message.find("Levels/Level0"), std::string::npos) << e.message;
      EXPECT_NE(e.message.find(c.expected), std::string::npos) << e.message;
    }
  }
}

// A ford and a mud pit across the road: the ford is water that does not fail
// the level, at the ground's height plus its water; both reach the tyres over
// the road (the ford as GroundSurface's, the pit as the last, over-road area).
TEST_F(CourseGenerator, FordsAndMudPitsLieAcrossTheRoad) {
  std::string text = kGood;
  const std::string water = R"("water": [[20, 20, 10, 10]])";
  text.replace(text.find(water), water.size(),
               water + R"(, "fords": [[50, 115, 20, 8]], "mudPits": [[55, 80, 9]])");
  engine::Value level = LevelCourseGenerator::expand(course(text), engine().content());
  engine::Value contents = LevelCourseGenerator::expandContents(*level.find("later"), engine().content());
  auto& fords = later(contents, "Fords")->find("children")->asArray();
  ASSERT_EQ(fords.size(), 1u);
  EXPECT_EQ(fords[0].find("prefab")->asString(), "course/ford");
  EXPECT_EQ(fords[0].find("name")->asString(), "Ford0");
  auto box = fords[0].find("set")->find("BoxCollider")->find("size")->asArray();
  EXPECT_EQ(box[0].asNumber(), 20);
  EXPECT_EQ(box[2].asNumber(), 8);
  EXPECT_EQ(later(contents, "Water")->find("children")->asArray().size(), 1u);  // the pond stays deep water
  // On the sloping ground the water stands 0.3 m over its lowest ground, never higher over any of it.
  engine::Terrain land;
  land.size = {100, 200};
  land.cellSize = 4;
  land.waves = {{2, 0.05f, 0.02f}};
  land.road = {{50, 10}, {55, 80}, {45, 150}, {50, 190}};
  land.rimWidth = game::CourseEdges::kRimWidth;
  land.rimHeight = game::CourseEdges::kRimHeight;
  float surface = static_cast<float>(fords[0].find("position")->asArray()[1].asNumber()), lowest = 1e9f;
  for (float x : {40.0f, 50.0f, 60.0f})
    for (float z : {111.0f, 115.0f, 119.0f}) {
      EXPECT_LE(surface, land.localHeightAt(x, z) + 0.3f + 1e-3f) << x << ", " << z;
      lowest = std::min(lowest, land.localHeightAt(x, z));
    }
  EXPECT_GT(surface, lowest + 0.29f);

  const engine::Value* ground = later(contents, "Ground");
  const engine::Value *tyres = nullptr, *areas = nullptr;
  for (const engine::Value& c : ground->find("components")->asArray()) {
    if (c.find("type")->asString() == "GroundSurface") tyres = &c;
    if (c.find("type")->asString() == "GroundSurfaces") areas = &c;
  }
  ASSERT_NE(tyres, nullptr);
  ASSERT_NE(areas, nullptr);
  EXPECT_EQ(tyres->find("fords")->toJson(), "[[50,115,20,8]]");
  auto& pits = areas->find("areas")->asArray();
  auto& names = areas->find("areaSurfaces")->asArray();
  ASSERT_EQ(pits.size(), 1u);
  EXPECT_EQ(pits.back().toJson(), "[55,80,9]");
  EXPECT_EQ(names.back().asString(), "mudpit");
  EXPECT_EQ(areas->find("roadAreas")->asNumber(), 1);
}
