#include "engine/scene/ContentLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

int Pack::indexOf(const std::string& scene) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == scene) return static_cast<int>(i);
  return -1;
}

namespace {

Value toValue(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::null: return {};
    case nlohmann::ordered_json::value_t::boolean: return j.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float: return j.get<double>();
    case nlohmann::ordered_json::value_t::string: return j.get<std::string>();
    case nlohmann::ordered_json::value_t::array: {
      Value::Array a;
      a.reserve(j.size());
      for (const auto& e : j) a.push_back(toValue(e));
      return a;
    }
    case nlohmann::ordered_json::value_t::object: {
      Value::Object o;
      for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), toValue(it.value()));
      return o;
    }
    default: return {};
  }
}

}  // namespace

Value parseJson(const std::string& text, const std::string& origin) {
  try {
    return toValue(nlohmann::ordered_json::parse(text));
  } catch (const nlohmann::json::parse_error& e) {
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + std::min(e.byte, text.size()), '\n'));
    std::string what = e.what();
    size_t cut = what.find("syntax error");
    throw ContentError{origin + ":" + std::to_string(line) + ": " +
                       (cut == std::string::npos ? what : what.substr(cut))};
  }
}

ContentLibrary::ContentLibrary(std::string root) : root_(std::move(root)) {}

// A file already read is known to be there: no look at the disk per prefab instance.
bool ContentLibrary::exists(const std::string& relativePath) const {
  return files_.count(relativePath) > 0 || fs::is_regular_file(absolute(relativePath));
}

const Value& ContentLibrary::file(const std::string& relativePath) {
  auto it = files_.find(relativePath);
  if (it != files_.end()) return it->second;
  std::ifstream in(absolute(relativePath), std::ios::binary);
  if (!in) throw ContentError{absolute(relativePath) + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  return files_.emplace(relativePath, parseJson(ss.str(), relativePath)).first->second;
}

const Pack& ContentLibrary::pack(const std::string& name) {
  auto it = packs_.find(name);
  if (it != packs_.end()) return it->second;
  std::string path = "packs/" + name + ".json";
  if (!exists(path)) throw ContentError{"no pack \"" + name + "\" (" + absolute(path) + " is missing)"};
  const Value& v = file(path);
  const Value* scenes = v.find("scenes");
  if (!scenes || !scenes->isArray()) throw ContentError{path + ": a pack needs a \"scenes\" array"};
  Pack p;
  p.name = name;
  for (const Value& s : scenes->asArray()) {
    const Value* n = s.find("name");
    const Value* f = s.find("file");
    if (!n || !f || !n->isString() || !f->isString())
      throw ContentError{path + ": each scene needs a \"name\" and a \"file\", found " + s.toJson()};
    p.scenes.push_back({n->asString(), f->asString()});
  }
  return packs_.emplace(name, std::move(p)).first->second;
}

std::vector<std::string> ContentLibrary::packNames() const {
  std::vector<std::string> names;
  for (const std::string& f : listFiles("packs", ".json")) names.push_back(fs::path(f).stem().string());
  return names;
}

std::vector<std::string> ContentLibrary::listFiles(const std::string& folder, const std::string& ending) const {
  std::vector<std::string> out;
  fs::path base = fs::path(root_) / folder;
  if (!fs::is_directory(base)) return out;
  for (const auto& e : fs::recursive_directory_iterator(base)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), root_).generic_string();
    if (rel.size() >= ending.size() && rel.compare(rel.size() - ending.size(), ending.size(), ending) == 0)
      out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
