/*
 * Tests reading the garage list and expanding it into scene nodes. One test reads the game's real
 * content and checks rules that the list must keep; the others write a small content folder to a
 * temporary place, so that a faulty entry or a kit can be tried by itself. Faults are expected as
 * content errors, and the expansion is compared as exact JSON text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneBuilder.h"
#include "game/garage/GarageCatalog.h"
#include "game/garage/VehicleListGenerator.h"
#include "support/TempFolder.h"

using game::GarageCatalog;
using game::VehicleListGenerator;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

// A content folder with a garage file and the prefabs it may name.
struct GarageContent {
  TempFolder folder;
  // Only the prefabs a and b exist, so another name in the garage text is an unknown prefab. The
  // kits folder starts empty, and a test that needs a kit writes it. Folders are created before
  // the files that go into them.
  explicit GarageContent(const std::string& garage) {
    std::filesystem::create_directories(folder.file("prefabs/vehicles"));
    std::filesystem::create_directories(folder.file("kits"));
    writeFile(folder.file("prefabs/vehicles/a.json"), R"({"name": "A"})");
    writeFile(folder.file("prefabs/vehicles/b.json"), R"({"name": "B"})");
    writeFile(folder.file("garage.json"), garage);
  }
};

// The price is pasted in as raw JSON, which lets a case pass -5 or 1.5. Extra keys go in just
// before the closing brace and must bring their own leading comma, as in `, "colour": "red"`.
std::string entry(const std::string& prefab, const std::string& price, const std::string& extra = "") {
  return R"({"name": "V", "prefab": ")" + prefab + R"(", "price": )" + price +
         R"(, "videos": 2, "sprite": "s", "announcement": "a")" + extra + "}";
}

}  // namespace

TEST(GarageCatalog, TheGameListsAtLeastFiveVehiclesThatDriveDifferentlyWithVehicleZeroFree) {
  engine::ContentLibrary content(TREKMOOR_CONTENT_DIR);
  GarageCatalog c = GarageCatalog::read(content);
  ASSERT_GE(c.vehicles.size(), 5u);
  EXPECT_EQ(c.vehicles[0].price, 0);
  for (size_t i = 1; i < c.vehicles.size(); ++i) {
    // Strictly rising from 0, so vehicle 0 is the only free one and no two share a price.
    EXPECT_GT(c.vehicles[i].price, c.vehicles[i - 1].price) << "prices rise along the list";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(c.vehicles[i].prefab, c.vehicles[j].prefab);
  }
}

TEST(GarageCatalog, AFaultyEntryIsReportedWithTheFileAndTheEntry) {
  struct Case {
    std::string garage, message;
  };
  // Entries are counted from 0 in the messages, so the bad second entry is vehicles[1]. The last
  // case is written out in full because entry() puts an announcement into what it builds.
  const Case cases[] = {
      {R"({"vehicles": []})", "garage.json: vehicles: expected a list of at least one vehicle"},
      {R"({"vehicles": [)" + entry("vehicles/a", "0") + "," + entry("vehicles/zz", "10") + "]}",
       "garage.json: vehicles[1].prefab: unknown prefab \"vehicles/zz\" (prefabs/vehicles/zz.json)"},
      {R"({"vehicles": [)" + entry("vehicles/a", "-5") + "]}",
       "garage.json: vehicles[0].price: expected a whole number from 0, found -5"},
      {R"({"vehicles": [)" + entry("vehicles/a", "1.5") + "]}",
       "garage.json: vehicles[0].price: expected a whole number from 0, found 1.5"},
      {R"({"vehicles": [)" + entry("vehicles/a", "0", R"(, "colour": "red")") + "]}",
       "garage.json: vehicles[0]: unknown key \"colour\""},
      {R"({"vehicles": [{"name": "V", "prefab": "vehicles/a", "price": 0, "videos": 0, "sprite": "s"}]})",
       "garage.json: vehicles[0].announcement: expected a non-empty text"},
  };
  for (const Case& c : cases) {
    // Each case gets a folder of its own, which stays in place while the library reads from it.
    GarageContent g(c.garage);
    engine::ContentLibrary content(g.folder.path());
    try {
      GarageCatalog::read(content);
      // Reached only if the faulty list was read without an error.
      ADD_FAILURE() << "accepted " << c.garage;
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.message, c.message);
    }
  }
}

TEST(GarageCatalog, TheGeneratorGivesOneInstancePerEntryInOrderWithTheKitNamingEachVehiclesPath) {
  // The entries are listed b before a, so sorting by name would show up as a wrong order.
  GarageContent g(R"({"vehicles": [)" + entry("vehicles/b", "0") + "," + entry("vehicles/a", "100") + "]}");
  writeFile(g.folder.file("kits/play.json"),
            R"({"active": false, "components": [{"type": "Probe", "partner": "$vehicle/Fx"}]})");
  engine::ContentLibrary content(g.folder.path());
  engine::Value node = engine::parseJson(R"({"generate": "garageVehicles", "path": "World/Cars", "kit": "play",
                                             "position": [1, 2, 3]})",
                                         "test");
  engine::Value out = VehicleListGenerator::expand(node, content);
  // Each child is the kit's content followed by its prefab and name, with $vehicle replaced by
  // that child's full path: "$vehicle/Fx" becomes "World/Cars/Vehicle0/Fx". The parent takes its
  // name from the last part of the path and keeps the position. The comparison is on text, so key
  // order counts as well.
  EXPECT_EQ(out.toJson(),
            R"({"name":"Cars","position":[1,2,3],"children":[)"
            R"({"active":false,"components":[{"type":"Probe","partner":"World/Cars/Vehicle0/Fx"}],)"
            R"("prefab":"vehicles/b","name":"Vehicle0"},)"
            R"({"active":false,"components":[{"type":"Probe","partner":"World/Cars/Vehicle1/Fx"}],)"
            R"("prefab":"vehicles/a","name":"Vehicle1"}]})");

  // A generating node that carries its own children is refused with a content error.
  engine::Value stray = engine::parseJson(R"({"generate": "garageVehicles", "path": "Cars", "children": []})", "t");
  EXPECT_THROW(VehicleListGenerator::expand(stray, content), engine::ContentError);
  // No kit called "none" was written to the folder, and that must be an error too, not a list
  // without a kit.
  engine::Value noKit = engine::parseJson(R"({"generate": "garageVehicles", "path": "Cars", "kit": "none"})", "t");
  EXPECT_THROW(VehicleListGenerator::expand(noKit, content), engine::ContentError);
}
