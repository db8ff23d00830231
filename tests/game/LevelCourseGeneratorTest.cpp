/*
 * Expands JSON course descriptions into level nodes and inspects the resulting tree by child name
 * and component type. Expansion has two steps: expand() gives what is loaded at once, including a
 * "later" node, and expandContents() turns that node into the course itself. One sample
 * description lists its road point by point and the other has its route planned from a seed. The
 * refusal tests swap one piece of text in a sample and expect expand() to throw. Heights are
 * checked against a Terrain set up in the test with the same numbers.
 */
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

// Bags, gates and ramps are placed by road stretch: 0.5 lies within the first and 2.4 within the
// third. Four road points make three stretches, so 3.5 and -1 are out of range. Tests look up
// pieces of this text exactly, spaces included; if a piece is reworded here alone, find() returns
// npos and replace() throws std::out_of_range.
const char* kGood = R"({"generate": "levelCourse", "path": "Levels/Level0",
  "terrain": {"size": [100, 200], "cellSize": 4, "waves": [[2, 0.05, 0.02]]},
  "road": [[50, 10], [55, 80], [45, 150], [50, 190]], "bags": [0.5, 1.5], "gates": [1.3], "ramps": [2.4],
  "water": [[20, 20, 10, 10]]})";

class CourseGenerator : public testing_support::EngineTest {};

// The result points into the node passed in, so that node must outlive it. The node must have a
// "children" list; children without a name are skipped, the first match wins, and null means there
// is none.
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
  // This tag marks the node as input for the second step, which is why it is handed to
  // expandContents() as it stands.
  EXPECT_EQ(level.find("later")->find("generate")->asString(), LevelCourseGenerator::kContentsName);
  engine::Value contents = LevelCourseGenerator::expandContents(*level.find("later"), engine().content());
  EXPECT_EQ(later(contents, "Start"), nullptr);
  auto& list = later(contents, "Checkpoints")->find("children")->asArray();
  // Four road points less the start and the goal leave two checkpoints.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].find("prefab")->asString(), "course/checkpoint");
  // A missing "active" key leaves the first checkpoint on, while the others have to be switched
  // off explicitly.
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
  // The controller is part of the node loaded first, but its confetti path leads below Finish,
  // which is built with the contents. The field therefore travels in the contents' "set" and is
  // filled in then.
  const engine::Value* fields = contents.find("set")->find("CheckpointController");
  EXPECT_EQ(fields->find("confettiParticles")->asString(), "Levels/Level0/Finish/Confetti");
  // Everything stands on the level's own ground: the start where the terrain is.
  // The start keeps its place along the road; its height comes with the ground.
  auto atLoad = child(level, "Start")->find("position")->asArray();
  // The contents correct the Start that already exists through "overrides" instead of adding a
  // second one.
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
  // The start stands 0.6 above the ground at the road's first point, x 50 and z 10. The ground
  // height depends on the waves, the road and the rim together, so a field left out of this
  // Terrain would shift the expected value.
  EXPECT_NEAR(start[1].asNumber(), ground.localHeightAt(50, 10) + 0.6, 1e-3);
}

TEST_F(CourseGenerator, BadDescriptionsAreRefusedNamingTheLevelAndTheKey) {
  struct Case {
    const char* change;  // replaces the good description's road line
    const char* from;
    // Part of the message, which must also name the level's path. Some rows probe limits: z 290
    // lies beyond a ground 200 long, 130e6 at 4 a cell is 32.5 million cells a side against the
    // 4096 allowed, and -2147483649 is one below the smallest 32-bit integer.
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
      // The second step is not called here, so faults in fords, mud pits or bags have to be found
      // while loading, before the level starts.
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
  // The description gives centre x, centre z, size along x and size along z; the collider's size
  // is x, y, z, so the 8 turns up at index 2.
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
  // The starting value is above any ground height here, so the first sample replaces it.
  float surface = static_cast<float>(fords[0].find("position")->asArray()[1].asNumber()), lowest = 1e9f;
  // Nine samples cover the ford's footprint: x is 50 plus or minus 10 and z is 115 plus or minus
  // 4.
  for (float x : {40.0f, 50.0f, 60.0f})
    for (float z : {111.0f, 115.0f, 119.0f}) {
      EXPECT_LE(surface, land.localHeightAt(x, z) + 0.3f + 1e-3f) << x << ", " << z;
      lowest = std::min(lowest, land.localHeightAt(x, z));
    }
  // With the upper bound checked in the loop, this holds the surface between 0.29 and about 0.301
  // above the lowest sample. A surface set from the centre or the average height would fail on a
  // slope.
  EXPECT_GT(surface, lowest + 0.29f);

  const engine::Value* ground = later(contents, "Ground");
  const engine::Value *tyres = nullptr, *areas = nullptr;
  // The two type names differ by one letter: GroundSurface carries the fords and GroundSurfaces
  // carries the areas with their surface names.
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
  // Counts the areas that also act on the road, one for the single pit. They stand at the end of
  // the list, so the order of areas matters.
  EXPECT_EQ(areas->find("roadAreas")->asNumber(), 1);
}

namespace {

const char* kPlanned = R"({"generate": "levelCourse", "path": "Levels/Level3",
  "terrain": {"cellSize": 4, "roadWidth": 7},
  "route": {"seed": 3, "checkpoints": 6, "length": 900, "switchbacks": 1, "rocks": 8, "narrows": 1, "mudPits": 2,
            "fords": 1},
  "bags": [0.5, 6.5], "gates": [2.3], "water": [[-24, 0, 18, 12], [3.5, 18, 14, 14]]})";

// Like child(), this returns a pointer into the node or null. It is stricter about its input: the
// node needs a "components" list and every entry examined needs a "type".
const engine::Value* componentOf(const engine::Value& node, const std::string& type) {
  for (const engine::Value& c : node.find("components")->asArray())
    if (c.find("type")->asString() == type) return &c;
  return nullptr;
}

}  // namespace

// A planned route: the checkpoints are its points, its ground is sized to
// it, ponds stand beside it (and behind its start) where the description
// says, its rocks are solid, its mud pits are areas of the ground over the
// road and its fords lie across the road.
TEST_F(CourseGenerator, APlannedRouteLaysTheCourseOnGroundSizedToIt) {
  engine::Value level = LevelCourseGenerator::expand(course(kPlanned), engine().content());
  // Without "startAt" the level is not moved, so no position is written.
  EXPECT_EQ(level.find("position"), nullptr);
  engine::Value contents = LevelCourseGenerator::expandContents(*level.find("later"), engine().content());
  EXPECT_EQ(later(contents, "Checkpoints")->find("children")->asArray().size(), 6u);
  const engine::Value* terrain = componentOf(*later(contents, "Ground"), "Terrain");
  auto size = terrain->find("size")->asArray();
  auto road = terrain->find("road")->asArray();
  ASSERT_EQ(road.size(), 8u);
  // The road keeps 60 m clear of both x edges of the ground sized around it; the small allowance
  // is for rounding.
  for (const engine::Value& p : road) {
    EXPECT_GE(p.asArray()[0].asNumber(), 60 - 1e-3);
    EXPECT_LE(p.asArray()[0].asNumber(), size[0].asNumber() - 60 + 1e-3);
  }
  auto start = road[0].asArray();
  auto ponds = later(contents, "Water")->find("children")->asArray();
  ASSERT_EQ(ponds.size(), 2u);
  // Road points are x, z pairs while positions are x, y, z, so index 1 of the start is compared
  // with index 2 of the pond.
  auto behind = ponds[0].find("position")->asArray();
  EXPECT_NEAR(behind[0].asNumber(), start[0].asNumber(), 1e-3);  // the first stretch heads up +z
  EXPECT_NEAR(behind[2].asNumber(), start[1].asNumber() - 24, 1e-3);
  auto rocks = later(contents, "Rocks")->find("children")->asArray();
  // The description asks for 8 rocks; more are accepted, so the exact number is not fixed here.
  ASSERT_GE(rocks.size(), 8u);
  EXPECT_EQ(rocks[0].find("prefab")->asString(), "course/rock");
  const engine::Value* areas = componentOf(*later(contents, "Ground"), "GroundSurfaces");
  ASSERT_NE(areas, nullptr);
  auto names = areas->find("areaSurfaces")->asArray();
  ASSERT_GE(names.size(), 1u);
  EXPECT_EQ(names.back().asString(), "mudpit");
  EXPECT_EQ(areas->find("roadAreas")->asNumber(), 2);
  auto fords = later(contents, "Fords")->find("children")->asArray();
  ASSERT_EQ(fords.size(), 1u);
  EXPECT_EQ(componentOf(*later(contents, "Ground"), "GroundSurface")->find("fords")->asArray().size(), 1u);
}

TEST_F(CourseGenerator, APlannedRouteStartsWhereTheSceneSaysByMovingTheLevel) {
  std::string text = kPlanned;
  // The 10 is the length of the text being replaced, so a longer seed in the sample needs a larger
  // number here.
  text.replace(text.find("\"seed\": 3,"), 10, R"("seed": 3, "startAt": [60, 40],)");
  engine::Value level = LevelCourseGenerator::expand(course(text), engine().content());
  auto at = level.find("position")->asArray();
  auto start = child(level, "Start")->find("position")->asArray();
  // Start's position is relative to the level, so the sum of the two is the place in the scene.
  // The course keeps its own coordinates and the level carries the shift.
  EXPECT_NEAR(at[0].asNumber() + start[0].asNumber(), 60, 1e-3);
  EXPECT_NEAR(at[2].asNumber() + start[2].asNumber(), 40, 1e-3);
}

TEST_F(CourseGenerator, BadPlannedLevelsAreRefusedNamingTheLevelAndTheKey) {
  struct Case {
    // The columns run from old text to new text here, the reverse of the table for the listed
    // road.
    const char* from;
    const char* change;
    const char* expected;
  } cases[] = {
      {R"("cellSize": 4,)", R"("size": [100, 200], "cellSize": 4,)", "terrain.size: a planned route sizes its own ground"},
      {R"("bags": [0.5, 6.5],)", R"("road": [[1, 1], [2, 2], [3, 3]], "bags": [],)", "lists its road or plans its route"},
      {R"("length": 900,)", R"("length": 90,)", "route.length"},
      {R"([3.5, 18, 14, 14])", R"([7.5, 18, 14, 14])", "water: a place off the route"},
      {R"("bags": [0.5, 6.5],)", R"("bags": [7.5],)", "bags"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    std::string text = kPlanned;
    text.replace(text.find(c.from), std::string(c.from).size(), c.change);
    try {
      LevelCourseGenerator::expand(course(text), engine().content());
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(e.message.find("Levels/Level3"), std::string::npos) << e.message;
      EXPECT_NE(e.message.find(c.expected), std::string::npos) << e.message;
    }
  }
}
