/*
 * Holds the player's settings as one JSON object in memory and writes the whole object to disk
 * after each change. Opening a file fills the object; a file that cannot be read is moved aside
 * and the defaults apply. Getters take a fallback and never write. Key and pad bindings are stored
 * as lists of names, one entry per driving action, and turned back into bindings on request.
 * Everything works on one process-wide state, so open comes before the getters that should see the
 * file.
 */
#include "platform/os/DamagedName.h"
#include "platform/settings/PlayerSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Transcript.h"
#include "engine/input/InputBindings.h"
#include "platform/clock/WallClock.h"
#include "platform/drive/DriveBindings.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct State {
  std::string path;  // empty: in memory only
  // Stays a JSON object throughout, since the getters and setters look keys up in it.
  nlohmann::json values = nlohmann::json::object();
};

State& state() {
  static State s;
  return s;
}

}  // namespace

PlayerSettings::Opening PlayerSettings::open(const std::string& path) {
  Opening result;
  State& s = state();
  s.path = path;
  // Cleared before reading, so a missing or damaged file leaves no values from one opened earlier.
  s.values = nlohmann::json::object();
  std::error_code ec;
  if (!fs::exists(path, ec)) return result;
  std::string why;
  try {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot be opened");
    nlohmann::json j = nlohmann::json::parse(in);
    // Valid JSON such as "[1, 2]" is refused as well, as it has no keys to look up. The values are
    // replaced only after this check.
    if (!j.is_object()) throw std::runtime_error("it is not an object of settings");
    s.values = std::move(j);
    return result;
  } catch (const std::exception& e) {
    why = e.what();
  }
  // The path stays set after a successful move, so the next change writes a fresh file under the
  // old name. If the move fails, clearing the path keeps later changes in memory only.
  result.setAside = damagedName(path);
  fs::rename(path, result.setAside, ec);
  if (ec) {
    result.error = "the settings " + path + " cannot be read (" + why + ") nor moved aside: " + ec.message();
    s.path.clear();  // keep the damaged file as it is
    return result;
  }
  result.notice = "Your settings " + path + " could not be read (" + why + "). They were moved to " +
                  result.setAside + " and the game starts with the default settings.";
  return result;
}

// Writes nothing, as each setter has already done so.
void PlayerSettings::close() { state() = State{}; }

const std::string& PlayerSettings::path() { return state().path; }

bool PlayerSettings::getBool(const std::string& key, bool fallback) {
  const nlohmann::json& v = state().values;
  auto it = v.find(key);
  // A value of another type gives the fallback, not an exception: "true" in quotes is not a
  // boolean here.
  return it != v.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

double PlayerSettings::getNumber(const std::string& key, double fallback) {
  const nlohmann::json& v = state().values;
  auto it = v.find(key);
  // Whole numbers count too, so a hand-written 3 reads as 3.0.
  return it != v.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string PlayerSettings::getString(const std::string& key, const std::string& fallback) {
  const nlohmann::json& v = state().values;
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool PlayerSettings::has(const std::string& key) { return state().values.contains(key); }

void PlayerSettings::setBool(const std::string& key, bool value) {
  state().values[key] = value;
  write();
}

void PlayerSettings::setNumber(const std::string& key, double value) {
  state().values[key] = value;
  write();
}

void PlayerSettings::setString(const std::string& key, const std::string& value) {
  state().values[key] = value;
  write();
}

void PlayerSettings::remove(const std::string& key) {
  state().values.erase(key);
  write();
}

// Lays the stored choices over the bindings passed in. Keys and pad are handled apart, so a stored
// key list leaves the pad controls of that action as they were.
void PlayerSettings::applyBindings(engine::InputBindings& bindings) {
  for (const DriveAction& a : DriveBindings::actions()) {
    engine::ActionBinding b = bindings.find(a.name) ? *bindings.find(a.name) : engine::ActionBinding{};
    bool changed = false;
    // The fallback "\x01" stands for "not stored", because an empty text has its own meaning: the
    // player left the action without keys. That case still clears the list and counts as a change.
    if (std::string keys = getString(std::string("keys.") + a.name, "\x01"); keys != "\x01") {
      std::istringstream words(keys);
      b.keys.clear();
      for (std::string w; words >> w;) {
        // An unknown name is skipped with a warning and the rest of the list is kept.
        if (auto k = engine::keyFromName(w)) b.keys.push_back(*k);
        else engine::Log::warning(state().path + ": \"keys." + a.name + "\" names no key \"" + w + "\"");
      }
      changed = true;
    }
    if (std::string pad = getString(std::string("pad.") + a.name, "\x01"); pad != "\x01") {
      std::istringstream words(pad);
      b.pad.clear();
      for (std::string w; words >> w;) {
        if (auto c = engine::PadControl::fromName(w)) b.pad.push_back(*c);
        else engine::Log::warning(state().path + ": \"pad." + a.name + "\" names no pad control \"" + w + "\"");
      }
      changed = true;
    }
    // Actions with nothing stored are not touched and keep the binding they came with.
    if (changed) bindings.set(a.name, b);
  }
}

void PlayerSettings::saveBindings(const engine::InputBindings& bindings) {
  for (const DriveAction& a : DriveBindings::actions()) {
    const engine::ActionBinding* b = bindings.find(a.name);
    // An action without a binding keeps whatever was stored for it before.
    if (!b) continue;
    std::string keys, pad;
    // Names are joined by single spaces, which is how applyBindings splits them, so a name must
    // not contain one.
    for (engine::Key k : b->keys) keys += (keys.empty() ? "" : " ") + std::string(engine::keyName(k));
    for (const engine::PadControl& c : b->pad) pad += (pad.empty() ? "" : " ") + c.name();
    // Set directly, not through setString, so that the file is written once at the end and not
    // twice for each action.
    state().values[std::string("keys.") + a.name] = keys;
    state().values[std::string("pad.") + a.name] = pad;
  }
  write();
}

// Writes a new file beside the old one and renames it over it, so a write that stops halfway does
// not leave the settings file itself cut short.
bool PlayerSettings::write() {
  const State& s = state();
  // Without a path there is nothing to save, and that counts as success.
  if (s.path.empty()) return true;
  std::string temp = s.path + ".new";
  {
    // The enclosing block closes the stream, and so flushes it, before the file is renamed.
    std::ofstream out(temp, std::ios::trunc);
    out << s.values.dump(2) << '\n';
    if (!out) {
      engine::Log::warning("cannot write the settings to " + temp);
      return false;
    }
  }
  std::error_code ec;
  // Owner-only, like the store and the analytics beside it.
  fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, ec);
  fs::rename(temp, s.path, ec);
  if (ec) engine::Log::warning("cannot save the settings to " + s.path + ": " + ec.message());
  return !ec;
}

}  // namespace platform
