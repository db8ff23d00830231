/*
 * Runs the content checker in-process, first over small broken content folders and then over the
 * game's real content. The broken folders are rows of a table: each must give exit code 2 and a
 * report that holds both the fault and its place. The last test guards the other side, that sound
 * content gives 0.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ContentChecker.h"

namespace {

// Both texts are searched for as parts of the report, so wording around them may change freely.
struct Broken {
  const char* folder;
  const char* expected;  // part of the message
  const char* where;     // file and object path it must name
};

}  // namespace

TEST(ContentCheck, EachKindOfFaultIsReportedWithItsFileAndObject) {
  // Where the JSON itself can't be read there is no object to name, so those rows expect a number
  // after the file instead. 1e999 is there because it is beyond the largest double, about 1.8e308.
  const Broken cases[] = {
      {"unknown-type", "unknown component type \"Wibble\"", "scenes/S.json: Root/Panel"},
      {"unknown-field", "unknown field \"txet\" of Text", "scenes/S.json: Root"},
      {"wrong-type", "Text.fontSize: expected a number, found string", "scenes/S.json: Root"},
      {"bad-reference", "\"Nowhere/Image\" resolves to nothing", "scenes/S.json: Root"},
      {"unknown-handler", "unknown handler \"Explode\" of Button", "scenes/S.json: Root"},
      {"duplicate-siblings", "duplicate sibling name \"Twin\"", "scenes/S.json: Root/Twin"},
      {"unknown-prefab", "unknown prefab \"nothing/here\"", "scenes/S.json"},
      {"unknown-sprite", "unknown sprite \"no/such/picture\"", "scenes/S.json: Root"},
      {"syntax", "syntax error", "scenes/S.json:3"},
      {"number-overflow", "number overflow parsing '1e999'", "scenes/S.json:3"},
      {"pack-syntax", "syntax error", "packs/x.json:4"},
      {"scene-outside", "scene \"S\" names a file outside the content folder", "packs/x.json"},
      {"prefab-outside", "unknown prefab \"../../syntax/scenes/S\"", "scenes/S.json"},
  };
  for (const Broken& c : cases) {
    std::ostringstream out;
    // The folder name doubles as the label of a failure; the checks don't stop the loop, so one
    // run shows every failing row.
    int code = app::checkContent(std::string(TREKMOOR_FIXTURES_DIR) + "/broken/" + c.folder, out);
    EXPECT_EQ(code, 2) << c.folder;  // bad content
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.folder << ":\n" << out.str();
    EXPECT_NE(out.str().find(c.where), std::string::npos) << c.folder << ":\n" << out.str();
  }
}

TEST(ContentCheck, TheGamesOwnContentPasses) {
  std::ostringstream out;
  EXPECT_EQ(app::checkContent(TREKMOOR_CONTENT_DIR, out), 0) << out.str();
  EXPECT_NE(out.str().find("content ok"), std::string::npos);
}
