#include "ContentVariant.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/scene/ContentLibrary.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

// Links every file under `from` into `to`, folders made as real folders so
// that files can be added beside the links.
void mirror(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    fs::path target = to / e.path().filename();
    if (e.is_directory()) mirror(e.path(), target);
    else fs::create_symlink(e.path(), target);
  }
}

engine::Value read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return engine::parseJson(text.str(), file.string());
}

}  // namespace

ContentVariant::ContentVariant() {
  std::string pattern = (fs::temp_directory_path() / "trekmoor-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the path is taken from pattern only after the call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  mirror(TREKMOOR_CONTENT_DIR, root_);
  // Comes after mirror, which makes the packs folder this writes into.
  writePack();
}

ContentVariant::~ContentVariant() {
  // The error_code form keeps a failed removal from throwing out of a destructor. Links are
  // removed themselves, not followed.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void ContentVariant::addScene(const std::string& name, const std::string& from,
                              const std::function<void(engine::Value&)>& change) {
  engine::Value scene = read(fs::path(TREKMOOR_CONTENT_DIR) / from);
  change(scene);
  std::ofstream(fs::path(root_) / "scenes" / (name + ".json")) << scene.toJson();
  // Recorded before writePack, which lists what added_ holds.
  added_.push_back(name);
  writePack();
}

void ContentVariant::writePack() {
  engine::Value pack = read(fs::path(TREKMOOR_CONTENT_DIR) / "packs" / "main.json");
  pack.set("name", "bench");
  engine::Value::Array scenes = pack.find("scenes")->asArray();
  for (const std::string& name : added_)
    scenes.push_back(engine::Value::Object{{"name", name}, {"file", "scenes/" + name + ".json"}});
  pack.set("scenes", scenes);
  std::ofstream(fs::path(root_) / "packs" / "bench.json") << pack.toJson();
}

}  // namespace bench
