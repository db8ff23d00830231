// Scenario scripts: tokenizer, the two tables, script loading, and the
// running side (frames, waits, path lookup). The commands and conditions
// themselves live in ScenarioCore.cpp and in their subsystems' files.
#include "app/Scenario.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/runtime/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace app {

namespace {

// Carriage return counts as a blank, so the one getline leaves at the end of a CRLF line does not
// stick to the last word.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A `#` at the start of a line or after a blank starts a comment when it
// stands alone ("# ...", a bare "#"); "#0" is a word (the scene condition's
// build index), and so is a `#` right after a quoted string.
bool startsComment(const std::string& line, size_t i) {
  return line[i] == '#' && (i == 0 || blank(line[i - 1])) && (i + 1 == line.size() || blank(line[i + 1]));
}

}  // namespace

// Makes one pass with a single index; each round skips a blank, stops at a comment or takes one
// token. After a failure `out` still holds the tokens read before it.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (blank(c)) {
      ++i;
      continue;
    }
    if (startsComment(line, i)) break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash that ends the line has nothing to escape. It is kept as text, and the
        // missing closing quote then fails the line.
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          if (e == 'n') t.text += '\n';
          else if (e == '"' || e == '\\') t.text += e;
          else {
            error = std::string("unknown escape \\") + e + " (use \\\", \\\\ or \\n)";
            return false;
          }
          continue;
        }
        t.text += d;
      }
      if (!closed) {
        error = "unterminated quoted string";
        return false;
      }
    } else {
      while (i < line.size() && !blank(line[i])) t.text += line[i++];
    }
    // A token is added even when its text is empty: a quoted empty string is an argument, not a
    // missing one.
    out.push_back(std::move(t));
  }
  return true;
}

ScenarioCommand::ScenarioCommand(std::string n, std::string u, Parser p, bool early)
    : name(std::move(n)), usage(std::move(u)), parse(std::move(p)), beforeStart(early) {}

ScenarioCondition::ScenarioCondition(std::string n, std::string u, Parser p)
    : name(std::move(n)), usage(std::move(u)), parse(std::move(p)) {}

// Parses the tokens from `from` up to but not including `to`. Every failure leaves check empty and
// error set. `error` should come in empty, because text already in it is taken for the parser's
// own complaint.
ParsedCondition parseCondition(const std::vector<Token>& tokens, size_t from, size_t to, std::string& error) {
  ParsedCondition out;
  for (size_t i = from; i < to; ++i)
    out.text += (i > from ? " " : "") + (tokens[i].quoted ? "\"" + tokens[i].text + "\"" : tokens[i].text);
  if (from >= to) {
    error = "a condition is missing";
    return out;
  }
  const std::string& name = tokens[from].text;
  if (name == "not") {
    // The rest is parsed by the same function, so "not not X" nests and cancels out. Only the
    // result is flipped; what was found passes through unchanged for the message.
    ParsedCondition inner = parseCondition(tokens, from + 1, to, error);
    if (!inner.check) return out;
    Condition c = inner.check;
    out.check = [c](ScenarioRun& run) {
      Check k = c(run);
      return Check{!k.met, k.found};
    };
    return out;
  }
  const ScenarioCondition* it = engine::Registry<ScenarioCondition>::global().find(name);
  if (!it || tokens[from].quoted) {
    error = "unknown condition \"" + name + "\"";
    return out;
  }
  std::vector<Token> args(tokens.begin() + static_cast<long>(from) + 1, tokens.begin() + static_cast<long>(to));
  out.check = it->parse(args, error);
  // A parser that fails silently gets the bare usage line. One that gave a reason has the usage
  // added in brackets, and the prefix test keeps it from appearing twice.
  if (!out.check && error.empty()) error = "usage: " + name + " " + it->usage;
  if (!error.empty() && error.rfind("usage:", 0) != 0) error += " (usage: " + name + " " + it->usage + ")";
  return out;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  return parseScript(in, path, out, error);
}

// All arguments are parsed here, so a fault on the last line is reported before the first command
// runs. Lines are appended to `out` and stay there after a failure, so pass a fresh Script.
bool parseScript(std::istream& in, const std::string& path, Script& out, std::string& error) {
  out.file = path;
  std::string text;
  int lineNo = 0;
  bool framesYet = false;
  while (std::getline(in, text)) {
    ++lineNo;
    // Header words are split at whitespace, with no quotes or escapes. On a later line "#!" is no
    // comment, since no blank follows the "#", and is looked up as a command.
    if (lineNo == 1 && text.rfind("#!", 0) == 0) {
      std::istringstream args(text.substr(2));
      std::string a;
      while (args >> a) out.headerArgs.push_back(a);
      continue;
    }
    // A line ending in a backslash goes on in the next one (long conditions).
    int first = lineNo;
    for (std::string more; !text.empty() && text.back() == '\\' && std::getline(in, more); ++lineNo)
      text = text.substr(0, text.size() - 1) + " " + more;
    std::vector<Token> tokens;
    std::string why;
    if (!tokenize(text, tokens, why)) {
      error = path + ":" + std::to_string(first) + ": " + why;
      return false;
    }
    if (tokens.empty()) continue;
    const ScenarioCommand* it = engine::Registry<ScenarioCommand>::global().find(tokens[0].text);
    if (!it || tokens[0].quoted) {
      error = path + ":" + std::to_string(first) + ": unknown command \"" + tokens[0].text + "\"";
      return false;
    }
    std::vector<Token> args(tokens.begin() + 1, tokens.end());
    Action action = it->parse(args, why);
    if (!action) {
      if (why.empty()) {
        // Say which: the arguments as given, or that there were none.
        std::string given;
        for (const Token& t : args) given += (given.empty() ? "" : " ") + (t.quoted ? "\"" + t.text + "\"" : t.text);
        why = args.empty() ? "arguments are missing" : "the arguments do not fit: " + given;
      }
      error = path + ":" + std::to_string(first) + ": " + why + " (usage: " + it->name + " " + it->usage + ")";
      return false;
    }
    // The first ordinary command ends the early part; a beforeStart command after it runs in its
    // place in the script. Early lines therefore form an unbroken run at the top, which
    // RunSession::runScript depends on.
    bool early = it->beforeStart && !framesYet;
    if (!it->beforeStart) framesYet = true;
    out.lines.push_back({first, text, std::move(action), early});
  }
  return true;
}

// ---- running ----

void ScenarioRun::step() {
  engine_.frame(frameSeconds());
  if (display_) display_->frameDone();
}

void ScenarioRun::runFrames(long n) {
  // A quit request ends the loop, so fewer than n frames may run.
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) step();
}

std::optional<Check> ScenarioRun::runUntil(const Condition& c, double realSeconds) {
  // Rounds up to whole frames: 0.51 s at 60 fps is 30.6, so 31. The small subtraction absorbs
  // floating-point error: 0.07 s at 100 fps comes out just above 7 and would otherwise cost an
  // eighth frame.
  long limit = static_cast<long>(std::ceil(realSeconds * fps_ - 1e-9));
  // Testing before the loop means a wait of 0 seconds still checks once. The test after each step
  // covers the last frame too.
  Check k = c(*this);
  for (long i = 0; i < limit && !k.met && !engine_.quitRequested(); ++i) {
    step();
    k = c(*this);
  }
  if (k.met) return std::nullopt;
  return k;
}

bool ScenarioRun::quitSeen() const { return engine_.quitRequested(); }

engine::Component* ScenarioRun::componentOfType(const std::string& type, std::string& error) {
  const engine::TypeInfo* info = engine::TypeRegistry::instance().find(type);
  if (!info) {
    error = "unknown component type \"" + type + "\"";
    return nullptr;
  }
  engine::Scene* scene = engine_.activeScene();
  engine::Component* c = scene ? scene->findComponent(*info, false) : nullptr;
  if (!c && scene) c = scene->findComponent(*info, true);
  if (!c) error = "no " + type + " in scene " + (scene ? scene->name() : std::string("(none)"));
  return c;
}

engine::GameObject* ScenarioRun::resolvePath(const std::string& path, std::string& error) {
  static const std::regex fieldRef(R"(^([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)(?:\[(\d+)\])?$)");
  std::smatch m;
  // The field form is used only when the part before the dot is a registered type; any other
  // dotted name is looked up as an object path.
  if (std::regex_match(path, m, fieldRef) && engine::TypeRegistry::instance().find(m[1].str())) {
    engine::Component* c = componentOfType(m[1].str(), error);
    if (!c) return nullptr;
    const engine::FieldInfo* f = c->type().field(m[2].str());
    if (!f || !f->target) {
      error = m[1].str() + " has no reference field \"" + m[2].str() + "\"";
      return nullptr;
    }
    // -1 stands for "no index given" and is passed to target that way for a plain field.
    int index = -1;
    if (m[3].matched) {
      const std::string digits = m[3].str();
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // Digits that do not fit an int, such as 99999999999, end here.
      if (ec != std::errc() || end != digits.data() + digits.size()) {
        error = path + ": index " + digits + " is out of range";
        return nullptr;
      }
    }
    int count = f->count(*c);
    // A negative count marks a field that is no array, so both signs must agree. Index 0 with
    // count -1 fails, and so does no index with count 3. An empty array has count 0 and passes
    // here, but [0] then fails the range test below.
    if ((index >= 0) != (count >= 0)) {
      error = path + (index >= 0 ? ": the field is not an array" : ": the field is an array; give an [index]");
      return nullptr;
    }
    if (index >= count && count >= 0) {
      error = path + ": index out of range (the array has " + std::to_string(count) + " entries)";
      return nullptr;
    }
    engine::GameObject* o = f->target(*c, index);
    if (!o) error = path + " holds no object";
    return o;
  }
  engine::Scene* scene = engine_.activeScene();
  engine::GameObject* o = scene ? scene->find(path) : nullptr;
  if (!o) error = "no object \"" + path + "\" in scene " + (scene ? scene->name() : std::string("(none)"));
  return o;
}

// ---- operands ----

std::string Operand::describe() const {
  switch (kind) {
    case Number: return engine::formatNumber(number);
    case Bool: return boolean ? "true" : "false";
    default: return "\"" + string + "\"";
  }
}

bool parseOperand(const Token& t, Operand& out, std::string& error) {
  // Quotes decide first, so a quoted 5 or true stays a string.
  if (t.quoted) {
    out.kind = Operand::String;
    out.string = t.text;
    return true;
  }
  if (t.text == "true" || t.text == "false") {
    out.kind = Operand::Bool;
    out.boolean = t.text == "true";
    return true;
  }
  char* end = nullptr;
  double d = std::strtod(t.text.c_str(), &end);
  // The whole word must be used up: 1e3 passes, while 12km stops at the k and is refused.
  if (t.text.empty() || *end) {
    error = "\"" + t.text + "\" is not a number, true, false or a quoted string";
    return false;
  }
  out.kind = Operand::Number;
  out.number = d;
  return true;
}

bool parseOp(const std::string& text, std::string& op, std::string& error) {
  static const char* ops[] = {"==", "!=", "<", ">", "<=", ">="};
  for (const char* o : ops)
    if (text == o) {
      op = text;
      return true;
    }
  error = "\"" + text + "\" is not one of == != < > <= >=";
  return false;
}

// `op` should come from parseOp, since anything not matched above the last line acts as >=.
// Equality is exact, so a computed 0.1 + 0.2 does not equal 0.3.
bool compareNumbers(double a, const std::string& op, double b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  return a >= b;
}

}  // namespace app
