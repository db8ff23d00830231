#pragma once
// Headless scenario scripts: one command a line; a `#` at the start of a
// line or after a blank, followed by a blank or the line's end, starts a
// comment (so `expect scene #0` names a build index).
// The grammar is one small parser with two tables, commands and conditions;
// subsystems add entries to either table from their own files:
//
//   static const app::ScenarioCommand kDrive{"drive", "THROTTLE STEER [BRAKE]", parseDrive};
//
// A parser checks its arguments when the script is read (a fault there is
// exit 2) and returns what runs later (an unmet expectation is exit 1).
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace engine {
class Engine;
class GameObject;
class Component;
struct FieldInfo;
}  // namespace engine

namespace app {

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and "quoted strings" (escapes \" \\ \n); stops at
// a comment: an unquoted `#` that starts a word and is followed by a blank or
// the line's end. Returns false with `error` on an unterminated quote or escape.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error);

class ScenarioRun;

// What a condition found: met or not, and what was seen, for the message.
struct Check {
  bool met = false;
  std::string found;
};
using Condition = std::function<Check(ScenarioRun&)>;
struct ParsedCondition {
  Condition check;
  std::string text;  // the condition as written, for messages
};

// A command's run: empty on success, else the failure ("expected ..., found ...").
using Action = std::function<std::optional<std::string>(ScenarioRun&)>;

struct ScenarioCommand {
  using Parser = std::function<Action(const std::vector<Token>& args, std::string& error)>;
  // beforeStart: at the top of a script, runs before the first scene loads.
  ScenarioCommand(std::string name, std::string usage, Parser parse, bool beforeStart = false);
  std::string name, usage;
  Parser parse;
  bool beforeStart;
};

struct ScenarioCondition {
  using Parser = std::function<Condition(const std::vector<Token>& args, std::string& error)>;
  ScenarioCondition(std::string name, std::string usage, Parser parse);
  std::string name, usage;
  Parser parse;
};

// The commands and conditions of scripts live in Registry<ScenarioCommand>
// and Registry<ScenarioCondition>. Each file of them lists its own, and
// registerAppModules() calls these in order.
void registerCoreScenario();      // ScenarioCore.cpp: pacing, input, expectations
void registerDriveScenario();     // ScenarioDrive.cpp: driving
void registerEffectsScenario();   // ScenarioEffects.cpp: marks and effects
void registerServicesScenario();  // ScenarioServices.cpp: ads, clock, analytics, links, notifications
void registerWindowScenario();    // ScenarioWindow.cpp: screenshots and the game pad
void registerRunsScenario();      // ScenarioRuns.cpp: replaying a run file
void registerRunMarksScenario();  // ScenarioRunMarks.cpp: comparing runs, absent objects

ParsedCondition parseCondition(const std::vector<Token>& tokens, size_t from, size_t to, std::string& error);

// A parsed script line.
struct ScriptLine {
  int line = 0;
  std::string text;
  Action action;
  bool beforeStart = false;
};

struct Script {
  std::string file;
  std::vector<ScriptLine> lines;
  std::vector<std::string> headerArgs;  // from a first line "#! --pack trucks ..."
};

// Reads and parses a script; false with `error` = "FILE:LINE: ..." on a fault.
bool loadScript(const std::string& path, Script& out, std::string& error);
// The same from text already open; `path` names it in messages.
bool parseScript(std::istream& in, const std::string& path, Script& out, std::string& error);

// The window a scenario runs in, when it has one: it draws every frame.
class ScenarioDisplay {
 public:
  virtual ~ScenarioDisplay() = default;
  virtual void frameDone() = 0;
  // Saves a PNG of the window as drawn; false with `error`.
  virtual bool screenshot(const std::string& file, std::string& error) = 0;
};

// A running script: the engine, the pace of its frames and path lookups.
class ScenarioRun {
 public:
  ScenarioRun(engine::Engine& engine, int fps) : engine_(engine), fps_(fps) {}
  engine::Engine& engine() { return engine_; }
  void setDisplay(ScenarioDisplay* display) { display_ = display; }
  ScenarioDisplay* display() const { return display_; }
  int fps() const { return fps_; }
  double frameSeconds() const { return 1.0 / fps_; }

  void runFrames(long n);
  // Runs frames until `c` is met, checking before each; empty when met.
  std::optional<Check> runUntil(const Condition& c, double realSeconds);

  // An object path, or TYPE.FIELD / TYPE.FIELD[INDEX] naming the object a
  // component's reference field holds.
  engine::GameObject* resolvePath(const std::string& path, std::string& error);
  // The component a TYPE names: the first of that type on an active object,
  // else the first in scene order.
  engine::Component* componentOfType(const std::string& type, std::string& error);
  bool quitSeen() const;
  // Where the effects of the `effects` condition start: the transcript
  // position of the last `mark` (0 before any).
  size_t mark() const { return mark_; }
  void setMark(size_t position) { mark_ = position; }
  // The heading of an object when `mark PATH` named it, for `turned`.
  void markHeading(const std::string& path, float degrees) { headings_[path] = degrees; }
  const float* markedHeading(const std::string& path) const {
    auto it = headings_.find(path);
    return it == headings_.end() ? nullptr : &it->second;
  }

 private:
  void step();  // one frame, drawn when there is a display

  engine::Engine& engine_;
  int fps_;
  ScenarioDisplay* display_ = nullptr;
  size_t mark_ = 0;
  std::map<std::string, float> headings_;
};

// Which way an object faces about the vertical, in degrees (0 along +z).
float headingOf(const engine::GameObject& object);

// Runs `act` inside the next frame, where pointer events run, and that frame;
// returns what `act` returned.
std::optional<std::string> runOneFrame(ScenarioRun& run, std::function<std::optional<std::string>()> act);

// Reads a number, bool or quoted string for comparisons.
struct Operand {
  enum Kind { Number, Bool, String } kind = Number;
  double number = 0;
  bool boolean = false;
  std::string string;
  std::string describe() const;
};
bool parseOperand(const Token& t, Operand& out, std::string& error);
bool parseOp(const std::string& text, std::string& op, std::string& error);
bool compareNumbers(double a, const std::string& op, double b);

}  // namespace app
