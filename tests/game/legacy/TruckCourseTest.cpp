#include "game/legacy/TruckCourse.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/ContentLibrary.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

const char* kGood = R"({"corner": [0, 0, 0],
  "ground": {"size": [160, 240], "cellSize": 2, "roadWidth": 8},
  "road": [[80, 20], [84, 90], [66, 150], [72, 205]]})";

class TruckCourseRead : public testing_support::EngineTest {};

}  // namespace

// The truck builder refuses what the main course builder refuses: roads off
// the ground (once a crash at -2147483649 and a 4 GB run at 130e6) and
// ground too large to make, each naming the file and the key.
TEST_F(TruckCourseRead, RoadsOffTheGroundAndAbsurdGroundAreRefusedNamingTheFile) {
  struct Case {
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"[72, 205]", "[-2147483649, 205]", "road: point 3 lies off the ground"},
      {"[72, 205]", "[130e6, 205]", "road: point 3 lies off the ground"},
      {"[160, 240]", "[1e9, 240]", "ground: the ground is at most 4096 cells a side"},
      {"\"cellSize\": 2", "\"cellSize\": 0", "ground: size and cellSize must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    testing_support::TempFolder root;
    std::filesystem::create_directories(root.file("courses"));
    std::string text = kGood;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    testing_support::writeFile(root.file("courses/bad.json"), text);
    engine::ContentLibrary content(root.path());
    try {
      game::TruckCourse course(content, "bad");
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(e.message.find("courses/bad.json: "), std::string::npos) << e.message;
      EXPECT_NE(e.message.find(c.expected), std::string::npos) << e.message;
    }
  }
}
