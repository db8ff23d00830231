/*
 * Feeds raw bytes to one of four readers, picked by target name: scene builder, course builders,
 * scenario parser or SQLite store. The constructor starts an engine and lays out a scratch folder
 * where links to the game's content sit beside the input file. run() writes the input there when
 * its reader wants a file, then hands it over. A ContentError is a proper answer to a bad scene or
 * course and is swallowed; other exceptions reach the caller. seeds() gathers starting inputs and
 * shares the scratch's store folder with the store target, so each empties it when done.
 */
#include "FuzzTargets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Scenario.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "game/legacy/TruckCourse.h"
#include "game/level/LevelCourseGenerator.h"
#include "platform/store/SqliteStoreBackend.h"

namespace fuzz {

namespace fs = std::filesystem;
using engine::Value;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A folder that cannot be opened gives an empty list, because the error code takes the place of an
// exception there.
std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& ending) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().string().ends_with(ending)) out.push_back(e.path());
  // Directory order is unspecified; sorting keeps the seeds in the same order from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Every object node of a value tree that `pick` accepts, depth first.
void collect(const Value& v, const std::function<bool(const Value&)>& pick, std::vector<Value>& out) {
  if (v.isObject()) {
    // An accepted node is still searched, so matches nested in it follow it in the list.
    if (pick(v)) out.push_back(v);
    for (const auto& [key, child] : v.asObject()) collect(child, pick, out);
  } else if (v.isArray()) {
    for (const Value& child : v.asArray()) collect(child, pick, out);
  }
}

}  // namespace

// The content path is made absolute because it becomes the target of symlinks: a relative target
// would be resolved from the link's own folder in the scratch.
FuzzTargets::FuzzTargets(const std::string& contentDir, const std::string& testsDir, const std::string& scratch)
    : contentDir_(fs::absolute(contentDir).string()), testsDir_(testsDir), scratch_(scratch) {
  engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{contentDir_, "main", 1});
  // A content folder of the scratch that sees the game's own files, where an
  // input is one more file: the scene at fuzz.json, a truck course at courses/fuzz.json.
  fs::path root = fs::path(scratch_) / "content";
  fs::create_directories(root / "courses");
  // "courses" is not linked whole: it has to be a real folder, or writing courses/fuzz.json would
  // go through the link into the game's own content.
  for (const auto& e : fs::directory_iterator(contentDir_))
    if (e.path().filename() != "courses") fs::create_symlink(e.path(), root / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(contentDir_) / "courses"))
    fs::create_symlink(e.path(), root / "courses" / e.path().filename());
  fs::create_directories(fs::path(scratch_) / "store");
}

// Defined here, where Engine is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
FuzzTargets::~FuzzTargets() = default;

const std::vector<std::string>& FuzzTargets::names() {
  static const std::vector<std::string> all{"scene", "course", "scenario", "store"};
  return all;
}

void FuzzTargets::run(const std::string& target, const std::string& input) {
  if (target == "scene") scene(input);
  else if (target == "course") course(input);
  else if (target == "scenario") scenario(input);
  else if (target == "store") store(input);
  else throw std::invalid_argument("no fuzz target \"" + target + "\"");
}

// Returns the content root and not the file's path, since a ContentLibrary is opened on the root
// and finds the file by its relative name.
std::string FuzzTargets::writeScratch(const std::string& relative, const std::string& bytes) {
  fs::path p = fs::path(scratch_) / "content" / relative;
  // The stream is a temporary, so the file is closed at the end of this statement and its bytes
  // are there for the reader. An earlier input is cut off whole, even when it was longer.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  return (fs::path(scratch_) / "content").string();
}

// A scene file, built into objects as a scene load would, without running them.
void FuzzTargets::scene(const std::string& input) {
  // Library, assets and scene are new for each input, so what they hold does not carry over to the
  // next; the engine's scheduler is shared.
  engine::ContentLibrary content(writeScratch("fuzz.json", input));
  engine::AssetLibrary assets(content);
  engine::Scene scene(engine_->scheduler(), "Fuzz", 0);
  try {
    engine::SceneBuilder(content, assets).build("fuzz.json", scene);
  } catch (const engine::ContentError&) {
  }
}

// A course: a truck course file when it has a "corner", else the node of a
// main-pack level.
void FuzzTargets::course(const std::string& input) {
  engine::ContentLibrary content(writeScratch("courses/fuzz.json", input));
  try {
    const Value& v = content.file("courses/fuzz.json");
    if (v.isObject() && v.find("corner")) {
      game::TruckCourse course(content, "fuzz");
      Value node = Value::Object{{"name", "Level1"}};
      course.levelNode(node);
      course.parkingNode(node);
    } else {
      game::LevelCourseGenerator::expand(v, content);
    }
  } catch (const engine::ContentError&) {
  }
}

void FuzzTargets::scenario(const std::string& input) {
  std::istringstream in(input);
  app::Script script;
  std::string error;
  // The result and the error text are dropped, since a refused script is a normal end. Nothing is
  // caught here, so an exception from the parser reaches the caller.
  app::parseScript(in, "fuzz.scn", script, error);
}

// The bytes as a data folder's progress.db: opened, its values read, the
// folder emptied again for the next input.
void FuzzTargets::store(const std::string& input) {
  fs::path dir = fs::path(scratch_) / "store";
  std::ofstream(dir / platform::SqliteStoreBackend::fileName(), std::ios::binary | std::ios::trunc) << input;
  {
    // The inner block ends the opening before the folder is emptied below it.
    platform::SqliteStoreBackend::Opening opened = platform::SqliteStoreBackend::open(dir.string());
    if (opened.store)
      for (const char* key : {"Coins", "VehicleSelected", "watchvideo", ""}) opened.store->get(key);
  }
  // The whole folder is emptied, not just the database: SQLite can leave a journal beside it,
  // which would then be applied to the next input's file.
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
}

std::vector<FuzzTargets::Seed> FuzzTargets::seeds(const std::string& target) {
  std::vector<Seed> out;
  fs::path content(contentDir_);
  if (target == "scene") {
    // Whole scenes of the small packs, and every top-level object of every scene alone.
    for (const fs::path& p : filesUnder(content / "scenes", ".json")) {
      std::string text = readFile(p);
      std::string name = fs::relative(p, content / "scenes").string();
      // The name later serves as a single file name in a seeds folder, so a/b.json becomes
      // a-b.json, and its first object a-b.json-0.
      std::replace(name.begin(), name.end(), '/', '-');
      // A scene of 20000 bytes or more is left out as a whole and gives only its single objects.
      if (text.size() < 20000) out.push_back({name, text});
      Value scene = engine::parseJson(text, p.string());
      const Value* objects = scene.find("objects");
      if (!objects || !objects->isArray()) continue;
      for (size_t i = 0; i < objects->asArray().size(); ++i)
        out.push_back({name + "-" + std::to_string(i),
                       Value(Value::Object{{"objects", Value::Array{objects->asArray()[i]}}}).toJson()});
    }
  } else if (target == "course") {
    for (const fs::path& p : filesUnder(content / "courses", ".json"))
      out.push_back({"trucks-" + p.filename().string(), readFile(p)});
    // The level nodes sit inside whole scenes, so each is cut out and becomes an input of its own,
    // as course() expects.
    for (const fs::path& p : filesUnder(content / "scenes/main", ".json")) {
      std::vector<Value> nodes;
      collect(engine::parseJson(readFile(p), p.string()), [](const Value& v) {
        // collect() passes objects only, so find() needs no type check first.
        const Value* g = v.find("generate");
        return g && g->isString() && g->asString() == game::LevelCourseGenerator::kName;
      }, nodes);
      for (size_t i = 0; i < nodes.size(); ++i)
        out.push_back({p.stem().string() + "-" + std::to_string(i), nodes[i].toJson()});
    }
  } else if (target == "scenario") {
    for (const fs::path& dir : {fs::path(testsDir_) / "scenarios", fs::path(testsDir_) / "fixtures/scripts",
                                content / "demo"})
      for (const fs::path& p : filesUnder(dir, ".scn")) {
        // Taken relative to the folder's parent, so the folder's own name stays in: demo/a.scn
        // gives demo-a.scn and cannot clash with scenarios-a.scn.
        std::string name = fs::relative(p, fs::path(dir).parent_path()).string();
        std::replace(name.begin(), name.end(), '/', '-');
        out.push_back({name, readFile(p)});
      }
  } else if (target == "store") {
    // A store as the game leaves it, with both kinds of value; an empty file.
    fs::path dir = fs::path(scratch_) / "store";
    {
      platform::SqliteStoreBackend::Opening opened = platform::SqliteStoreBackend::open(dir.string());
      std::string error;
      if (opened.store) {
        opened.store->put("Coins", int32_t{1500}, error);
        opened.store->put("watchvideo", std::string("true"), error);
        opened.store->put("UnlockSingleVehicle2", int32_t{1}, error);
      }
    }
    // Read after the block above has ended the opening, so the bytes are those of a store no
    // longer in use.
    out.push_back({"progress", readFile(dir / platform::SqliteStoreBackend::fileName())});
    out.push_back({"empty", ""});
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  }
  return out;
}

}  // namespace fuzz
