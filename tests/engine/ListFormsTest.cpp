/*
 * Checks the short forms a scene file may use for list fields: the children of an object, a column
 * of a data file, and the nth component of a type. Each test writes a small pack to a temporary
 * folder, builds its scene directly with SceneBuilder, and then reads either the filled fields or
 * the issues the build returned. Building directly, without loading through the engine, is what
 * puts those issues within the test's reach.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "support/Probe.h"
#include "support/TempFolder.h"

using testing_support::Probe;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

// A one-scene pack whose scene is the given objects, beside a data file.
struct OneScene {
  // Members are destroyed in reverse order of declaration, so the scene goes before the engine
  // whose scheduler it was given, and the folder goes last. Keep this order when adding members.
  TempFolder folder;
  std::optional<engine::Engine> engine;
  std::vector<engine::BuildIssue> issues;

  explicit OneScene(const std::string& objects) {
    // The pack, table and scene files are written before the engine is created on the folder and
    // the builder reads them.
    std::filesystem::create_directories(folder.file("packs"));
    std::filesystem::create_directories(folder.file("scenes"));
    writeFile(folder.file("packs/p.json"), R"({"name": "p", "scenes": [{"name": "S", "file": "scenes/S.json"}]})");
    writeFile(folder.file("table.json"), R"({"rows": [{"n": 3}, {"n": 5}]})");
    writeFile(folder.file("scenes/S.json"), R"({"objects": [)" + objects + "]}");
    engine.emplace(engine::Engine::Options{folder.path(), "p", 1});
    scene.emplace(engine->scheduler(), "S", 0);
    engine::SceneBuilder builder(engine->content(), engine->assets());
    issues = builder.build("scenes/S.json", *scene);
  }
  std::optional<engine::Scene> scene;
  // The path must lead to an object that has a Probe, since both lookups are dereferenced without
  // a check.
  Probe& probe(const std::string& path) { return *scene->find(path)->getComponent<Probe>(); }
  std::string faults() const {
    std::string out;
    for (const auto& i : issues) out += i.text() + "\n";
    return out;
  }
};

// Both children have a "Start" of their own, so only the full path tells the two apart. The text
// has no trailing comma; whatever is appended must begin with one.
const char* kHolder = R"({"name": "Holder", "children": [{"name": "A", "children": [{"name": "Start"}]},
                                                          {"name": "B", "children": [{"name": "Start"}]}]})";

}  // namespace

TEST(ListForms, ChildrenOfListsAnObjectsChildrenInOrderOrAChildOfEach) {
  OneScene s(std::string(kHolder) + R"(,
    {"name": "P", "components": [{"type": "Probe", "others": {"childrenOf": "Holder"}}]},
    {"name": "Q", "components": [{"type": "Probe", "others": {"childrenOf": "Holder", "each": "Start"}}]})");
  ASSERT_TRUE(s.issues.empty()) << s.faults();
  const auto& p = s.probe("P").others;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->path(), "Holder/A");
  EXPECT_EQ(p[1]->path(), "Holder/B");
  const auto& q = s.probe("Q").others;
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1]->path(), "Holder/B/Start");
}

TEST(ListForms, FromReadsAColumnOfAContentFilesList) {
  OneScene s(R"({"name": "T", "components": [{"type": "KeyframeTrack", "times": {"from": "table.json", "list": "rows", "key": "n"}}]})");
  ASSERT_TRUE(s.issues.empty()) << s.faults();
  // The track is found by its registered type name and its field is read through reflection, so
  // the test needs no header for the class. The rows hold n = 3 and n = 5, which gives [3,5].
  auto* track = s.scene->find("T")->getComponent(*engine::TypeRegistry::instance().find("KeyframeTrack"));
  const engine::FieldInfo* times = track->type().field("times");
  EXPECT_EQ(times->read(*track).toJson(), "[3,5]");
}

TEST(ListForms, AFaultyShortFormNamesWhatIsWrong) {
  struct Case {
    const char* value;
    const char* message;
  };
  // Each value holds one mistake and must yield exactly one issue. A and B both lack "Missing",
  // yet only the first, Holder/A/Missing, is reported. Keys are case-sensitive, so "childrenof"
  // counts as unknown.
  const Case cases[] = {
      {R"({"childrenOf": "Nowhere"})", "reference \"Nowhere\" resolves to nothing"},
      {R"({"childrenOf": "Holder", "each": "Missing"})", "reference \"Holder/A/Missing\" resolves to nothing"},
      {R"({"from": "none.json", "list": "rows", "key": "n"})", "no content file \"none.json\""},
      {R"({"from": "table.json", "list": "cols", "key": "n"})", "table.json has no list \"cols\""},
      {R"({"from": "table.json", "list": "rows", "key": "m"})", "table.json: rows[0] has no \"m\""},
      {R"({"from": "table.json", "list": "rows"})", "names its \"list\" and \"key\""},
      {R"({"childrenof": "Holder"})", "unknown key \"childrenof\""},
  };
  for (const Case& c : cases) {
    OneScene s(std::string(kHolder) + R"(, {"name": "P", "components": [{"type": "Probe", "others": )" + c.value +
               "}]}");
    ASSERT_EQ(s.issues.size(), 1u) << c.value << "\n" << s.faults();
    EXPECT_NE(s.issues[0].text().find(c.message), std::string::npos) << s.faults();
    // An issue also says where it arose: scene file, object, then component and field.
    EXPECT_NE(s.issues[0].text().find("scenes/S.json: P: Probe.others"), std::string::npos) << s.faults();
  }
  // The times field holds numbers, so a form that yields references is refused even though the
  // object it names exists.
  OneScene values(R"({"name": "T", "components": [{"type": "KeyframeTrack", "times": {"childrenOf": "T"}}]})");
  ASSERT_EQ(values.issues.size(), 1u);
  EXPECT_NE(values.issues[0].text().find("\"childrenOf\" lists references"), std::string::npos) << values.faults();
}

TEST(ListForms, AComponentReferenceCanNameTheNthComponentOfItsTypeOnAnObject) {
  {
    // The number after # counts from zero among components of that type, and a bare name means the
    // same as #0. The list keeps the order written and may name one component twice.
    OneScene s(R"({"name": "Many", "components": [{"type": "Probe", "label": "first"}, {"type": "Probe", "label": "second"},
                                                   {"type": "Probe", "label": "third"}]},
      {"name": "P", "components": [{"type": "Probe", "peers": ["Many#2", "Many", "Many#1", "Many#0"]}]})");
    ASSERT_TRUE(s.issues.empty()) << s.faults();
    std::vector<std::string> labels;
    for (const auto* peer : s.probe("P").peers) labels.push_back(peer->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"third", "first", "second", "first"}));
  }
  // With a single Probe on the object, #1 is already past the end.
  OneScene past(R"({"name": "Many", "components": [{"type": "Probe"}]},
    {"name": "P", "components": [{"type": "Probe", "peers": ["Many#1"]}]})");
  EXPECT_NE(past.faults().find("\"Many#1\" resolves to nothing"), std::string::npos) << past.faults();
}
