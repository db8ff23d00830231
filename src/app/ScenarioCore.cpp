// The engine-level scenario commands and conditions.
//
// Commands: wait, frames, press, call, key, pointer, focus, store, expect, until.
// Conditions: active, inactive, scene, text, field, store, timescale, log, playing, turned.
// Event commands (press, call, key, pointer, focus) act in one frame, which
// they run; a scene load they cause has happened when the next line runs.
#include <cerrno>
#include <cmath>

#include "app/Scenario.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/store/SettingsStore.h"

namespace app {

namespace {

using Args = std::vector<Token>;

// A script waits at most a day of simulated time in one line (a longer wait
// is a slip of the pen, and frame counts past it overflow).
constexpr double kMaxSeconds = 24 * 3600;
// The cap fits in a 32-bit long, the width some platforms give that type, and a full day at 1000
// frames a second (86,400,000) still stays under it.
constexpr long kMaxFrames = 100'000'000;

// Rejects a bad token while the script is parsed, so the action built from it can use the number
// unchecked. On failure out may already hold the rejected value; use it only when this returns
// true.
bool parseSeconds(const Token& t, double& out, std::string& error) {
  char* end = nullptr;
  out = std::strtod(t.text.c_str(), &end);
  // "1.5s" leaves end on the s and is refused. An empty token consumes nothing yet leaves *end at
  // zero, so it needs its own test, and strtod accepts "nan" and "inf", which only isfinite
  // catches, since nan < 0 is false.
  if (t.quoted || t.text.empty() || *end || out < 0 || !std::isfinite(out)) {
    error = "\"" + t.text + "\" is not a number of seconds";
    return false;
  }
  if (out > kMaxSeconds) {
    error = "\"" + t.text + "\" seconds is more than a day (" + engine::formatNumber(kMaxSeconds) + " s)";
    return false;
  }
  return true;
}

// Reads decimal only: "0x10" stops at the x and is refused. Callers add their own range, as frames
// does with 0 to kMaxFrames.
bool parseInt(const Token& t, long& out, std::string& error) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would otherwise look like a range error here.
  errno = 0;
  out = std::strtol(t.text.c_str(), &end, 10);
  if (t.quoted || t.text.empty() || *end) {
    error = "\"" + t.text + "\" is not a whole number";
    return false;
  }
  if (errno == ERANGE) {
    error = "\"" + t.text + "\" is too large";
    return false;
  }
  return true;
}

// Used where the value ends up as an int32_t, so the later casts lose nothing. Where long is
// itself 32 bits wide, parseInt has already refused an overflowing number.
bool parseInt32(const Token& t, long& out, std::string& error) {
  if (!parseInt(t, out, error)) return false;
  if (out < INT32_MIN || out > INT32_MAX) {
    error = "\"" + t.text + "\" is outside the 32-bit range";
    return false;
  }
  return true;
}

// ---- commands ----

const ScenarioCommand kWait{"wait", "SECONDS", [](const Args& a, std::string& e) -> Action {
  double s = 0;
  // An empty Action means the line was refused. With the wrong number of arguments e stays
  // untouched; with a bad number the parser has filled it in.
  if (a.size() != 1 || !parseSeconds(a[0], s, e)) return {};
  return [s](ScenarioRun& run) -> std::optional<std::string> {
    // Rounds to the nearest whole frame: at 60 frames a second, 0.25 s is 15 frames and 0.001 s is
    // none. The rate is read when the line runs, not when it is parsed.
    run.runFrames(std::lround(s * run.fps()));
    return std::nullopt;
  };
}};

const ScenarioCommand kFrames{"frames", "N", [](const Args& a, std::string& e) -> Action {
  long n = 0;
  if (a.size() != 1 || !parseInt(a[0], n, e)) return {};
  // Zero is allowed and asks for no frames. parseInt accepts a minus sign, so negative counts must
  // be refused here.
  if (n < 0 || n > kMaxFrames) {
    e = "\"" + a[0].text + "\" is not a count of frames from 0 to " + std::to_string(kMaxFrames);
    return {};
  }
  return [n](ScenarioRun& run) -> std::optional<std::string> {
    run.runFrames(n);
    return std::nullopt;
  };
}};

const ScenarioCommand kPress{"press", "PATH", [](const Args& a, std::string&) -> Action {
  if (a.size() != 1) return {};
  std::string path = a[0].text;
  return [path](ScenarioRun& run) {
    // The path is resolved inside the posted function, so it is looked up in the scene as it
    // stands in that frame. Capturing run by reference works because runOneFrame returns before
    // run can go away.
    return runOneFrame(run, [&run, path]() -> std::optional<std::string> {
      std::string error;
      engine::GameObject* o = run.resolvePath(path, error);
      if (!o) return "expected a button at " + path + ", found " + error;
      auto* b = o->getComponent<engine::Button>();
      if (!b) return "expected a button at " + path + ", found an object without one";
      if (!o->activeInHierarchy()) return "expected " + path + " to be active, found it inactive";
      // Reached only for an active object, so a button that is hidden and also disabled is
      // reported as inactive. All these checks come before click(), so a failed press has no
      // effect on the button.
      if (!b->interactable() || !b->enabled()) return "expected " + path + " to be interactable, found it not";
      b->click();
      return std::nullopt;
    });
  };
}};

// Type, handler and argument are checked while parsing, so a misspelt name is reported before the
// action can run. Only finding the component is left to run time, as that depends on the scene.
Action parseCall(const Args& a, std::string& e) {
  // call TYPE HANDLER [INT]  |  call PATH TYPE HANDLER [INT]
  if (a.size() < 2 || a.size() > 4) return {};
  // Three arguments are ambiguous, and the third decides. In "Door Open 5" it starts with a digit,
  // so the line is TYPE HANDLER INT; in "Hall/Door Door Open" it starts with a letter, so the line
  // begins with a PATH. A minus sign also marks an integer.
  bool withPath = a.size() == 4 || (a.size() == 3 && !std::isdigit(static_cast<unsigned char>(a[2].text[0])) &&
                                    a[2].text[0] != '-');
  std::string path = withPath ? a[0].text : "";
  // Index of the type: 1 after a path, otherwise 0. The handler follows it at t + 1 and the
  // optional integer at t + 2.
  size_t t = withPath ? 1 : 0;
  std::string type = a[t].text, handler = a[t + 1].text;
  std::optional<long> arg;
  if (a.size() > t + 2) {
    long v = 0;
    if (!parseInt32(a[t + 2], v, e)) return {};
    arg = v;
  }
  const engine::TypeInfo* info = engine::TypeRegistry::instance().find(type);
  if (!info) {
    e = "unknown component type \"" + type + "\"";
    return {};
  }
  const engine::HandlerInfo* h = info->handler(handler);
  if (!h) {
    e = "unknown handler \"" + handler + "\" of " + type;
    return {};
  }
  // Refuses both mismatches: an integer given to a handler that takes none, and none given to one
  // that needs it.
  if (h->takesInt != arg.has_value()) {
    e = type + "." + handler + (h->takesInt ? " takes an integer" : " takes no argument");
    return {};
  }
  // info and h are raw pointers to registry entries, so those entries must stay in place for as
  // long as the action may run.
  return [path, type, info, h, arg](ScenarioRun& run) {
    return runOneFrame(run, [&run, path, type, info, h, arg]() -> std::optional<std::string> {
      std::string error;
      engine::Component* c = nullptr;
      // Without a path the run looks for a component by type name; with one, the component must
      // sit on that very object. Either way error explains a null result, because a missing
      // component on a found object sets it here.
      if (path.empty()) {
        c = run.componentOfType(type, error);
      } else if (engine::GameObject* o = run.resolvePath(path, error)) {
        c = o->getComponent(*info);
        if (!c) error = path + " has no " + type;
      }
      if (!c) return "expected a " + type + ", found " + error;
      // The 0 reaches only handlers that take no integer, since parsing has refused a missing
      // argument for the others.
      h->call(*c, static_cast<int32_t>(arg.value_or(0)));
      return std::nullopt;
    });
  };
}
const ScenarioCommand kCall{"call", "[PATH] TYPE HANDLER [INT]", parseCall};

const ScenarioCommand kKey{"key", "NAME down|up", [](const Args& a, std::string& e) -> Action {
  if (a.size() != 2 || (a[1].text != "down" && a[1].text != "up")) return {};
  auto key = engine::keyFromName(a[0].text);
  if (!key) {
    std::string names;
    // The list in the message is built from the enum, so a new key placed before Count shows up by
    // itself. "back" and "enter" are appended by hand.
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
      names += std::string(k ? ", " : "") + engine::keyName(static_cast<engine::Key>(k));
    e = "unknown key \"" + a[0].text + "\" (keys: " + names + ", back, enter)";
    return {};
  }
  bool down = a[1].text == "down";
  engine::Key k = *key;
  return [k, down](ScenarioRun& run) -> std::optional<std::string> {
    // The event goes in before the frame runs, so that frame sees the change. Nothing releases the
    // key afterwards: a script must send "up" itself.
    run.engine().input().keyEvent(k, down);
    run.runFrames(1);
    return std::nullopt;
  };
}};

// X and Y in UI reference units, or with "px" in the window's pixels.
const ScenarioCommand kPointer{"pointer", "down|move|up X Y [px]", [](const Args& a, std::string& e) -> Action {
  // The shape is checked first, so a fourth argument past this point can only be right as "px",
  // and its presence alone later selects pixels.
  if ((a.size() != 3 && a.size() != 4) || (a[0].text != "down" && a[0].text != "move" && a[0].text != "up")) return {};
  if (a.size() == 4 && a[3].text != "px") {
    e = "after X and Y only \"px\" (window pixels) may follow";
    return {};
  }
  Operand x, y;
  if (!parseOperand(a[1], x, e) || !parseOperand(a[2], y, e)) return {};
  if (x.kind != Operand::Number || y.kind != Operand::Number) {
    e = "X and Y are numbers";
    return {};
  }
  std::string what = a[0].text;
  bool pixels = a.size() == 4;
  engine::Vec2 given{static_cast<float>(x.number), static_cast<float>(y.number)};
  return [what, given, pixels](ScenarioRun& run) -> std::optional<std::string> {
    engine::InputState& input = run.engine().input();
    // The scale is read when the line runs, so pixels follow the window as it is then. With 0.5
    // units per pixel, 200 px becomes 100 units.
    engine::Vec2 p = pixels ? given * input.unitsPerPixel() : given;
    // A move carries no button state; down and up share one call that tells them apart by its
    // flag.
    if (what == "move") input.pointerMove(p);
    else input.pointerEvent(what == "down", p);
    run.runFrames(1);
    return std::nullopt;
  };
}};

const ScenarioCommand kFocus{"focus", "lost|gained", [](const Args& a, std::string&) -> Action {
  if (a.size() != 1 || (a[0].text != "lost" && a[0].text != "gained")) return {};
  bool focused = a[0].text == "gained";
  return [focused](ScenarioRun& run) {
    return runOneFrame(run, [&run, focused]() -> std::optional<std::string> {
      run.engine().setFocus(focused);
      return std::nullopt;
    });
  };
}};

const ScenarioCommand kStore{"store", "set KEY int|string VALUE | delete KEY",
                             [](const Args& a, std::string& e) -> Action {
  // The delete form is recognised first by its two arguments; anything left must be the
  // four-argument set form. None of the store actions runs a frame, so the next line sees the
  // change at the same simulated time.
  if (a.size() == 2 && a[0].text == "delete") {
    std::string key = a[1].text;
    return [key](ScenarioRun&) -> std::optional<std::string> {
      platform::SettingsStore::deleteKey(key);
      return std::nullopt;
    };
  }
  if (a.size() != 4 || a[0].text != "set" || (a[2].text != "int" && a[2].text != "string")) return {};
  std::string key = a[1].text;
  if (a[2].text == "int") {
    long v = 0;
    if (!parseInt32(a[3], v, e)) return {};
    auto value = static_cast<int32_t>(v);
    return [key, value](ScenarioRun&) -> std::optional<std::string> {
      platform::SettingsStore::setInt(key, value);
      return std::nullopt;
    };
  }
  // The text is taken as it stands, quoted or not: "set level string 5" stores the string 5, which
  // a later check against the number 5 does not match.
  std::string value = a[3].text;
  return [key, value](ScenarioRun&) -> std::optional<std::string> {
    platform::SettingsStore::setString(key, value);
    return std::nullopt;
  };
}, true};

// Shared by expect and until. Expect checks once without running a frame; until hands the same
// check to runUntil with a time limit.
Action parseExpectation(const Args& a, std::string& e, bool until) {
  size_t end = a.size();
  double within = 60;
  // The limit is peeled off the end before the condition is parsed. In "scene Menu within 5" end
  // drops from 4 to 2, leaving "scene Menu". A quoted "within" stays part of the condition, and
  // for expect the words are not treated as a limit at all.
  if (until && end >= 2 && a[end - 2].text == "within" && !a[end - 2].quoted) {
    if (!parseSeconds(a[end - 1], within, e)) return {};
    end -= 2;
  }
  ParsedCondition c = parseCondition(a, 0, end, e);
  // A condition that did not parse has no check to call; e then keeps whatever parseCondition put
  // in it.
  if (!c.check) return {};
  return [c, until, within](ScenarioRun& run) -> std::optional<std::string> {
    if (!until) {
      Check k = c.check(run);
      if (k.met) return std::nullopt;
      return "expected " + c.text + ", found " + k.found;
    }
    // A result here is the Check that was still unmet when the wait ended, and its found text goes
    // into the message. No result means the condition was met in time.
    auto failed = run.runUntil(c.check, within);
    if (!failed) return std::nullopt;
    return "expected " + c.text + " within " + engine::formatNumber(within) + " s, found " + failed->found;
  };
}

const ScenarioCommand kExpect{"expect", "CONDITION",
                              [](const Args& a, std::string& e) { return parseExpectation(a, e, false); }};
const ScenarioCommand kUntil{"until", "CONDITION [within SECONDS]",
                             [](const Args& a, std::string& e) { return parseExpectation(a, e, true); }};

// ---- conditions ----

Condition activeCondition(const Args& a, bool wantActive) {
  if (a.size() != 1) return {};
  std::string path = a[0].text;
  return [path, wantActive](ScenarioRun& run) {
    std::string error;
    engine::GameObject* o = run.resolvePath(path, error);
    // A path that does not resolve fails both active and inactive, so "inactive" cannot pass on a
    // misspelt path or a destroyed object.
    if (!o) return Check{false, error};
    bool active = o->activeInHierarchy();
    return Check{active == wantActive, active ? "active" : "inactive"};
  };
}
const ScenarioCondition kActive{"active", "PATH", [](const Args& a, std::string&) { return activeCondition(a, true); }};
const ScenarioCondition kInactive{"inactive", "PATH",
                                  [](const Args& a, std::string&) { return activeCondition(a, false); }};

const ScenarioCondition kScene{"scene", "NAME | #INDEX", [](const Args& a, std::string&) -> Condition {
  if (a.size() != 1) return {};
  std::string want = a[0].text;
  return [want](ScenarioRun& run) {
    engine::Scene* s = run.engine().activeScene();
    if (!s) return Check{false, "no scene"};
    std::string found = "scene " + s->name() + " (#" + std::to_string(s->buildIndex()) + ")";
    // The index is compared as text: "#2" matches build index 2, but "#02" does not. A leading #
    // always selects the index, so a scene name starting with # cannot be matched by name.
    bool met = want[0] == '#' ? want.substr(1) == std::to_string(s->buildIndex()) : want == s->name();
    return Check{met, found};
  };
}};

const ScenarioCondition kText{"text", "PATH ==|!= \"TEXT\"", [](const Args& a, std::string& e) -> Condition {
  if (a.size() != 3 || (a[1].text != "==" && a[1].text != "!=")) return {};
  if (!a[2].quoted) {
    e = "the text must be quoted";
    return {};
  }
  std::string path = a[0].text, want = a[2].text;
  bool equal = a[1].text == "==";
  return [path, want, equal](ScenarioRun& run) {
    std::string error;
    engine::GameObject* o = run.resolvePath(path, error);
    if (!o) return Check{false, error};
    auto* t = o->getComponent<engine::Text>();
    if (!t) return Check{false, path + " has no text"};
    // One expression serves both operators. For != equal is false, so differing texts give false
    // == false, which is met. A missing object or Text component has already failed, even for !=.
    return Check{(t->text() == want) == equal, engine::quoteJson(t->text())};
  };
}};

// Compares values of fields, the store and settings alike. Values of unlike kinds leave the check
// unmet for every operator, != included: a string is neither == nor != to a number.
Check compareValue(const engine::Value& v, bool isFloat, const std::string& op, const Operand& want) {
  std::string found = v.toJson();
  if (want.kind == Operand::String) {
    if (!v.isString()) return {false, found};
    bool eq = v.asString() == want.string;
    return {op == "==" ? eq : op == "!=" ? !eq : false, found};
  }
  double have;
  // Booleans count as 1 and 0 on both sides, so a true field meets both "== true" and "== 1".
  if (v.isNumber()) have = v.asNumber();
  else if (v.isBool()) have = v.asBool() ? 1 : 0;
  else return {false, found};
  double w = want.kind == Operand::Bool ? (want.boolean ? 1 : 0) : want.number;
  // A float holding 0.1 widens to about 0.1000000015, which differs from the double 0.1. Rounding
  // both sides to float makes them equal again.
  if (isFloat) {  // single-precision fields compare as the game sees them
    have = static_cast<float>(have);
    w = static_cast<float>(w);
  }
  return {compareNumbers(have, op, w), found};
}

const ScenarioCondition kField{"field", "TYPE.FIELD OP VALUE", [](const Args& a, std::string& e) -> Condition {
  if (a.size() != 3) return {};
  // Splits at the first dot, so in "Door.open" the type is Door and the field open; further dots
  // would belong to the field name.
  size_t dot = a[0].text.find('.');
  std::string op;
  Operand want;
  if (dot == std::string::npos || !parseOp(a[1].text, op, e) || !parseOperand(a[2], want, e)) {
    // A missing dot stops the test before the other parsers run, so e is still empty and gets this
    // message. An error from parseOp or parseOperand is kept.
    if (e.empty()) e = "name the field as TYPE.FIELD";
    return {};
  }
  std::string type = a[0].text.substr(0, dot), field = a[0].text.substr(dot + 1);
  const engine::TypeInfo* info = engine::TypeRegistry::instance().find(type);
  if (!info) {
    e = "unknown component type \"" + type + "\"";
    return {};
  }
  const engine::FieldInfo* f = info->field(field);
  if (!f) {
    e = type + " has no field \"" + field + "\"";
    return {};
  }
  if (want.kind == Operand::String && op != "==" && op != "!=") {
    e = "strings compare with == and != only";
    return {};
  }
  bool isFloat = f->type.kind == engine::FieldKind::Float;
  // The component is looked up anew at each check, so under until the condition can start failing
  // or passing as scenes change. Only f, which describes the field, is held from parse time.
  return [type, f, op, want, isFloat](ScenarioRun& run) {
    std::string error;
    engine::Component* c = run.componentOfType(type, error);
    if (!c) return Check{false, error};
    return compareValue(f->read(*c), isFloat, op, want);
  };
}};

const ScenarioCondition kStoreCond{"store", "KEY OP VALUE", [](const Args& a, std::string& e) -> Condition {
  std::string op;
  Operand want;
  if (a.size() != 3 || !parseOp(a[1].text, op, e) || !parseOperand(a[2], want, e)) return {};
  if (want.kind == Operand::Bool) {
    e = "stored values are integers or strings";
    return {};
  }
  if (want.kind == Operand::String && op != "==" && op != "!=") {
    e = "strings compare with == and != only";
    return {};
  }
  std::string key = a[0].text;
  return [key, op, want](ScenarioRun&) {
    auto v = platform::SettingsStore::peek(key);
    // An absent key fails for != too, so a script cannot take a missing value for a different one.
    if (!v) return Check{false, "no key \"" + key + "\""};
    engine::Value value = std::holds_alternative<int32_t>(*v) ? engine::Value(std::get<int32_t>(*v))
                                                               : engine::Value(std::get<std::string>(*v));
    return compareValue(value, false, op, want);
  };
}};

// The player's settings file (not the progress store): HUD toggles, volumes, bindings.
const ScenarioCommand kSetting{"setting", "set KEY bool|number|string VALUE",
                               [](const Args& a, std::string& e) -> Action {
  if (a.size() != 4 || a[0].text != "set") return {};
  std::string key = a[1].text, kind = a[2].text;
  Operand value;
  if (!parseOperand(a[3], value, e)) return {};
  // The named kind must agree with how the operand was read: 1 does not pass as a bool. An unknown
  // kind matches none of the three and is refused as well.
  bool fits = (kind == "bool" && value.kind == Operand::Bool) || (kind == "number" && value.kind == Operand::Number) ||
              (kind == "string" && value.kind == Operand::String);
  if (!fits) {
    if (e.empty()) e = "the value is not a " + kind;
    return {};
  }
  return [key, value](ScenarioRun&) -> std::optional<std::string> {
    if (value.kind == Operand::Bool) platform::PlayerSettings::setBool(key, value.boolean);
    else if (value.kind == Operand::Number) platform::PlayerSettings::setNumber(key, value.number);
    else platform::PlayerSettings::setString(key, value.string);
    return std::nullopt;
  };
}};

const ScenarioCondition kSettingCond{"setting", "KEY OP VALUE", [](const Args& a, std::string& e) -> Condition {
  std::string op;
  Operand want;
  if (a.size() != 3 || !parseOp(a[1].text, op, e) || !parseOperand(a[2], want, e)) return {};
  // Booleans and strings have no order here, so they are limited to == and !=.
  if (want.kind != Operand::Number && op != "==" && op != "!=") {
    e = "only numbers compare with < and >";
    return {};
  }
  std::string key = a[0].text;
  return [key, op, want](ScenarioRun&) {
    using platform::PlayerSettings;
    if (!PlayerSettings::has(key)) return Check{false, "no setting \"" + key + "\""};
    // The wanted value's kind chooses the getter. The second arguments for bool and number are
    // picked so that == does not hold for them: the opposite boolean, and NaN, which equals
    // nothing.
    engine::Value value = want.kind == Operand::Bool     ? engine::Value(PlayerSettings::getBool(key, !want.boolean))
                          : want.kind == Operand::Number ? engine::Value(PlayerSettings::getNumber(key, NAN))
                                                         : engine::Value(PlayerSettings::getString(key, ""));
    return compareValue(value, want.kind == Operand::Number, op, want);
  };
}};

const ScenarioCondition kTimescale{"timescale", "OP NUMBER", [](const Args& a, std::string& e) -> Condition {
  std::string op;
  Operand want;
  if (a.size() != 2 || !parseOp(a[0].text, op, e) || !parseOperand(a[1], want, e)) return {};
  if (want.kind != Operand::Number) {
    e = "the time scale is a number";
    return {};
  }
  return [op, want](ScenarioRun& run) {
    float s = run.engine().clock().timeScale();
    // The wanted number is narrowed to float because the clock's scale is one; otherwise "== 0.1"
    // would fail against a scale set to 0.1f.
    return Check{compareNumbers(s, op, static_cast<float>(want.number)), engine::formatNumber(s)};
  };
}};

const ScenarioCondition kLog{"log", "\"LINE\"", [](const Args& a, std::string& e) -> Condition {
  if (a.size() != 1 || !a[0].quoted) {
    e = "the line must be quoted";
    return {};
  }
  std::string line = a[0].text;
  return [line](ScenarioRun& run) {
    std::string last = "no log line";
    // Searches the transcript from its start, so a line logged long before this check still meets
    // it. The whole line must match exactly; a miss reports the latest log line instead.
    for (const auto& ev : run.engine().transcript().events()) {
      if (ev.type != "log") continue;
      if (ev.text("text") == line) return Check{true, "it"};
      last = "last line " + engine::quoteJson(ev.text("text"));
    }
    return Check{false, last};
  };
}};

// "playing PATH": any sound source of the object; "playing PATH#N": its N-th (from 0).
const ScenarioCondition kPlaying{"playing", "PATH[#N]", [](const Args& a, std::string& e) -> Condition {
  if (a.size() != 1) return {};
  std::string path = a[0].text;
  // -1 stands for any source. It cannot clash with a given number, because only digits are
  // accepted after the #.
  int nth = -1;
  // "Car/Horn#1" becomes path "Car/Horn" and source 1. The last # is the one that counts.
  if (size_t hash = path.rfind('#'); hash != std::string::npos) {
    std::string digits = path.substr(hash + 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
      e = "PATH#N takes the number of a sound source, not \"" + digits + "\"";
      return {};
    }
    nth = std::stoi(digits);
    path.resize(hash);
  }
  return [path, nth](ScenarioRun& run) {
    std::string error;
    engine::GameObject* o = run.resolvePath(path, error);
    if (!o) return Check{false, error};
    std::vector<engine::AudioSource*> sources = o->getComponents<engine::AudioSource>();
    // With two sources, #2 is out of range and fails here. With -1 this test is never true, so an
    // object without sources passes on and is reported as silent.
    if (nth >= static_cast<int>(sources.size()))
      return Check{false, "only " + std::to_string(sources.size()) + " sound sources"};
    for (size_t i = 0; i < sources.size(); ++i)
      if ((nth < 0 || static_cast<int>(i) == nth) && sources[i]->isPlaying()) return Check{true, "playing"};
    return Check{false, "silent"};
  };
}};

// How far PATH has turned about the vertical since `mark PATH`, in degrees
// (-180 to 180; positive as the target of a rightward drag turns).
const ScenarioCondition kTurned{"turned", "PATH OP DEGREES", [](const Args& a, std::string& e) -> Condition {
  std::string op;
  Operand want;
  if (a.size() != 3 || !parseOp(a[1].text, op, e) || !parseOperand(a[2], want, e)) return {};
  if (want.kind != Operand::Number) {
    e = "the turn is a number of degrees";
    return {};
  }
  std::string path = a[0].text;
  return [path, op, want](ScenarioRun& run) {
    std::string error;
    engine::GameObject* o = run.resolvePath(path, error);
    if (!o) return Check{false, error};
    // The heading is stored under the path text, so mark and turned must name the object by the
    // same path.
    const float* from = run.markedHeading(path);
    if (!from) return Check{false, "no \"mark " + path + "\" before"};
    // Wraps the difference to the shorter way round: from 170 to -170 the plain difference is
    // -340, and the remainder by 360 gives 20. A turn of more than half a circle therefore reads
    // as a smaller one the other way.
    float turn = std::remainder(headingOf(*o) - *from, 360.0f);
    return Check{compareNumbers(turn, op, want.number), engine::formatNumber(turn) + " degrees"};
  };
}};

}  // namespace

// Gives 0 for facing +z and 90 for +x. Leaving out the forward vector's height means pitch does
// not change the heading unless the object points straight up or down.
float headingOf(const engine::GameObject& object) {
  engine::Vec3 f = object.transform().forward();
  return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

// Posts act to the engine and runs the frame that carries it out, then returns what act reported:
// nullopt for success or a message. The order matters, as the result is only filled in during that
// frame.
std::optional<std::string> runOneFrame(ScenarioRun& run, std::function<std::optional<std::string>()> act) {
  // Shared with the posted function, so the slot stays valid however long the engine keeps that
  // function.
  auto result = std::make_shared<std::optional<std::string>>();
  run.engine().post([result, act] { *result = act(); });
  run.runFrames(1);
  return *result;
}

void registerCoreScenario() {
  auto& commands = engine::Registry<ScenarioCommand>::global();
  // A command or condition defined above becomes usable only through these lists, so a new one
  // must be added here too. "store" and "setting" each appear in both registries, once as a
  // command and once as a condition.
  for (const ScenarioCommand* c :
       {&kWait, &kFrames, &kPress, &kCall, &kKey, &kPointer, &kFocus, &kStore, &kSetting, &kExpect, &kUntil})
    commands.add(*c);
  auto& conditions = engine::Registry<ScenarioCondition>::global();
  for (const ScenarioCondition* c :
       {&kActive, &kInactive, &kScene, &kText, &kField, &kStoreCond, &kSettingCond, &kTimescale, &kLog, &kPlaying,
        &kTurned})
    conditions.add(*c);
}

}  // namespace app
