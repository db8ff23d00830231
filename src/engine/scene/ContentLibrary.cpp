/*
 * Reads JSON under the content root into Value trees and turns pack files into checked scene
 * lists. file() and pack() keep their results in maps and return references into them, which stay
 * valid as more is loaded because std::map does not move its entries. A pack passes through
 * plainName, exists and file, and file hands the text to parseJson, which converts it with
 * toValue. Faults in the content are thrown as ContentError.
 */
#include "engine/scene/ContentLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

// The first match wins if a name occurs twice; -1 means there is none.
int Pack::indexOf(const std::string& scene) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == scene) return static_cast<int>(i);
  return -1;
}

namespace {

// Content numbers end up in floats and 32-bit integers: one a float cannot
// hold is a fault of the file, not a crash or an infinity further on.
double contentNumber(double d, const std::string& origin) {
  // The limit is the largest float, about 3.4e38: 1e39 fits a double yet throws here, and so does
  // -1e39 because the sign is dropped first.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw ContentError{origin + ": the number " + formatNumber(d) + " is too large"};
  return d;
}

Value toValue(const nlohmann::ordered_json& j, const std::string& origin) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::null: return {};
    case nlohmann::ordered_json::value_t::boolean: return j.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float: return contentNumber(j.get<double>(), origin);
    case nlohmann::ordered_json::value_t::string: return j.get<std::string>();
    case nlohmann::ordered_json::value_t::array: {
      Value::Array a;
      a.reserve(j.size());
      for (const auto& e : j) a.push_back(toValue(e, origin));
      return a;
    }
    case nlohmann::ordered_json::value_t::object: {
      Value::Object o;
      for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), toValue(it.value(), origin));
      return o;
    }
    default: return {};
  }
}

// Pack names become part of a file path, so a slash or a dot is refused: "level-2_b" passes,
// "../b" does not. The cast below is needed because isalnum is undefined for negative char values.
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

}  // namespace

Value parseJson(const std::string& text, const std::string& origin) {
  try {
    // parse_error derives from json::exception, so its handler has to come first. A ContentError
    // thrown by toValue belongs to neither and passes through unchanged.
    return toValue(nlohmann::ordered_json::parse(text), origin);
  } catch (const nlohmann::json::parse_error& e) {
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + std::min(e.byte, text.size()), '\n'));
    std::string what = e.what();
    size_t cut = what.find("syntax error");
    throw ContentError{origin + ":" + std::to_string(line) + ": " +
                       (cut == std::string::npos ? what : what.substr(cut))};
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double (1e999): the reader names the token, not its place.
    std::string what = e.what();
    // The message quotes the number, as in '1e999', and the first place that token occurs in the
    // text gives the line. Zero means it was not found, and the line is then left out of the
    // message.
    size_t quote = what.find('\'');
    size_t line = 0;
    if (quote != std::string::npos) {
      std::string token = what.substr(quote + 1, what.find('\'', quote + 1) - quote - 1);
      size_t at = token.empty() ? std::string::npos : text.find(token);
      if (at != std::string::npos) line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    }
    size_t cut = what.find("] ");
    throw ContentError{origin + (line ? ":" + std::to_string(line) : std::string()) + ": " +
                       (cut == std::string::npos ? what : what.substr(cut + 2))};
  }
}

ContentLibrary::ContentLibrary(std::string root) : root_(std::move(root)) {}

bool ContentLibrary::inside(const std::string& relativePath) {
  if (relativePath.empty() || relativePath.front() == '/') return false;
  // Compared part by part, so "a..b.json" is allowed while "a/../b.json" is refused.
  for (const fs::path& part : fs::path(relativePath))
    if (part == "..") return false;
  return true;
}

// A file already read is known to be there: no look at the disk per prefab instance.
bool ContentLibrary::exists(const std::string& relativePath) const {
  if (!inside(relativePath)) return false;
  std::error_code ec;  // a name too long for the system is simply not there
  return files_.count(relativePath) > 0 || fs::is_regular_file(absolute(relativePath), ec);
}

const Value& ContentLibrary::file(const std::string& relativePath) {
  // A cached path passed inside() when it was first read, so a hit needs no second check.
  auto it = files_.find(relativePath);
  if (it != files_.end()) return it->second;
  if (!inside(relativePath)) throw ContentError{relativePath + ": names a file outside the content folder"};
  std::ifstream in(absolute(relativePath), std::ios::binary);
  if (!in) throw ContentError{absolute(relativePath) + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  return files_.emplace(relativePath, parseJson(ss.str(), relativePath)).first->second;
}

const Pack& ContentLibrary::pack(const std::string& name) {
  auto it = packs_.find(name);
  if (it != packs_.end()) return it->second;
  if (!plainName(name))
    throw ContentError{"\"" + name + "\" is not a pack name (letters, digits, - and _, at most 64; packs: " +
                       join(packNames()) + ")"};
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
    // Tests only the form of the path; whether the scene file exists is not looked at here.
    if (!inside(f->asString()))
      throw ContentError{path + ": scene \"" + n->asString() + "\" names a file outside the content folder"};
    p.scenes.push_back({n->asString(), f->asString()});
  }
  // Reached only when every scene has passed, so a faulty pack is not cached. An empty "scenes"
  // array is accepted and gives a pack with no scenes.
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
  std::error_code ec;
  // A missing folder counts as an empty one, so callers get no names instead of an error.
  if (!fs::is_directory(base, ec)) return out;
  for (const auto& e : fs::recursive_directory_iterator(base, ec)) {
    if (!e.is_regular_file()) continue;
    // Lexical: a file linked in from elsewhere is still named by where it sits here.
    std::string rel = (fs::path(folder) / e.path().lexically_relative(base)).generic_string();
    // The size test keeps the subtraction from wrapping around. "packs/a.json" has 12 characters
    // and ".json" has 5, so the comparison starts at position 7.
    if (rel.size() >= ending.size() && rel.compare(rel.size() - ending.size(), ending.size(), ending) == 0)
      out.push_back(rel);
  }
  // Directory iteration has no set order; sorting gives callers the same sequence for the same
  // files.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
