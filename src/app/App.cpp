/*
 * Turns the command line into one run and its exit code. main() hands over to run(), which puts
 * the options of a script's #! line before the typed ones, parses them all into RunOptions,
 * settles the content folder and picks one mode: content check, vehicle measuring, replay,
 * headless scenario, window or demo. The help lists, the extra options and the windowed runner are
 * read from registries and a shared slot, so these must be filled beforehand. A negative code
 * means "go on" both from the parser and from the windowed runner.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/ContentChecker.h"
#include "app/RunModules.h"
#include "app/Scenario.h"
#include "app/VehicleProvingGround.h"
#include "engine/scene/ContentLibrary.h"

#ifndef TREKMOOR_SOURCE_CONTENT
#define TREKMOOR_SOURCE_CONTENT "content"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// The help lists commands and conditions by name.
template <class T>
std::string usageLines(const engine::Registry<T>& table) {
  // The map sorts the lines by name, whatever the order of registration; of two entries with one
  // name the later stays.
  std::map<std::string, std::string> byName;
  for (const T& entry : table) byName[entry.name] = entry.usage;
  std::string lines;
  for (const auto& [name, usage] : byName) lines += "  " + name + " " + usage + "\n";
  return lines;
}

}  // namespace

// The slot is empty until a runner is assigned, so callers test it before they call it.
Windowed::Runner& Windowed::runner() {
  static Runner r;
  return r;
}

int parseCommandLine(const std::vector<std::string>& args, RunOptions& out) {
  CLI::App cli{"Trekmoor, an off-road driving game.\n"
               "Without options it opens the game in a window (or runs the demo without a display).",
               "trekmoor"};
  // A script's "#!" options come first: the same option given on the command line wins.
  cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // CLI11 hands option defaults only to options added afterwards, which is why the take-last
  // policy is set before this first one.
  cli.add_flag("--headless", out.headless, "Run without a window, at a fixed simulated frame rate");
  cli.add_option("--script", out.script, "Scenario script to run (one command a line)");
  cli.add_option("--pack", out.pack, "Content pack to play (main, trucks)")->capture_default_str();
  cli.add_option("--scene", out.scene, "Scene of the pack to start in (default: build index 0)");
  cli.add_option("--content", out.contentDir, "Content folder (default: the game's own)");
  cli.add_option("--data-dir", out.dataDir,
                 "Folder of saved progress (default: $XDG_DATA_HOME/trekmoor; headless: a fresh temporary one)");
  cli.add_option("--seed", out.seed, "Seed of the random source")->capture_default_str();
  cli.add_option("--fps", out.fps, "Simulated frames per second of real time")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000));
  cli.add_option("--transcript", out.transcript, "Write every outside effect as JSON lines to this file");
  cli.add_flag("--print", out.print, "Print every outside effect, one line per event");
  cli.add_flag("--check-content", out.checkContent, "Check every scene of every pack and report each fault");
  cli.add_option("--measure-vehicles", out.measureVehicles,
                 "Measure the garage's vehicles on the proving ground and write their figures to FILE (- prints)");
  std::string footer = "\nScenario commands (one a line, # starts a comment):\n";
  footer += usageLines(engine::Registry<ScenarioCommand>::global());
  footer += "Conditions of expect and until:\n  not CONDITION\n";
  footer += usageLines(engine::Registry<ScenarioCondition>::global());
  footer += "Exit codes: 0 success, 1 an expectation was not met, 2 a bad script, argument or content, "
            "3 a fault of the machine (the store, the data folder, drawing).";
  cli.footer(footer);
  // CLI11 keeps a reference to each option's variable until it parses. Each value therefore has
  // its own heap string: when the vector grows, the pointers move but the strings stay put.
  std::vector<std::unique_ptr<std::string>> extras;
  for (const ExtraOption& o : engine::Registry<ExtraOption>::global()) {
    extras.push_back(std::make_unique<std::string>(o.defaultValue));
    auto* opt = cli.add_option("--" + o.name, *extras.back(), o.help);
    if (!o.defaultValue.empty()) opt->capture_default_str();
    // By CLI11's convention an empty string from the check accepts the value, and other text is
    // the error shown.
    if (o.check) opt->check(CLI::Validator([check = o.check](std::string& v) { return check(v); }, ""));
  }
  // For example {trekmoor, --seed, 4} becomes {4, --seed}. args must hold at least the program's
  // name, or rend() - 1 would not be valid.
  std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);  // CLI11 wants them reversed, without argv[0]
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // exit() prints the help or the error. CLI11 has many codes of its own, so those other than 0
    // are all turned into 2.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  // fps has a default, so its value alone cannot tell whether the option was given.
  out.fpsGiven = cli.count("--fps") > 0;
  // extras was filled in registry order, so index i pairs a value with its option's name.
  for (size_t i = 0; i < extras.size(); ++i)
    out.extra[engine::Registry<ExtraOption>::global().entries()[i].name] = *extras[i];
  return -1;
}

namespace {

// The script's first line may carry options: "#! --pack trucks --seed 4".
std::vector<std::string> headerArgs(const std::vector<std::string>& args, std::string& file) {
  // The bound i + 1 leaves a trailing --script without a value to the parser, which reports it.
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    if (args[i] != "--script") continue;
    file = args[i + 1];
    std::ifstream in(args[i + 1]);
    std::string first;
    // A script that cannot be read, or has no #! at its very start, gives no options here and is
    // no error yet.
    if (!in || !std::getline(in, first) || first.rfind("#!", 0) != 0) return {};
    std::vector<std::string> out;
    std::istringstream words(first.substr(2));
    // Words are split at white space only, so quotes do not hold a value together.
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  }
  return {};
}

// A non-empty TREKMOOR_CONTENT wins without a look at the folder; run() checks afterwards that the
// result exists.
std::string defaultContentDir(const std::string& argv0) {
  if (const char* env = std::getenv("TREKMOOR_CONTENT"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = argv0;
  // For an executable /a/bin/trekmoor this tries /a/bin/content, /a/content and
  // /a/share/trekmoor/content. The first that has a "packs" folder is taken, else the one built in
  // at compile time.
  for (fs::path p : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content",
                     exe.parent_path().parent_path() / "share/trekmoor/content"})
    if (fs::is_directory(p / "packs")) return p.string();
  return TREKMOOR_SOURCE_CONTENT;
}

int measureVehicles(const RunOptions& options) {
  try {
    auto measured = VehicleProvingGround::measureGarage(options.contentDir);
    if (options.measureVehicles == "-") {
      VehicleProvingGround::write(measured, std::cout);
      return 0;
    }
    std::ofstream out(options.measureVehicles);
    VehicleProvingGround::write(measured, out);
    // This catches a failed open too, since it leaves the stream in a failed state and nothing is
    // written.
    if (!out) {
      std::cerr << "trekmoor: cannot write " << options.measureVehicles << "\n";
      return 2;
    }
    return 0;
  } catch (const engine::ContentError& e) {
    std::cerr << e.message << '\n';
    return 2;
  }
}

}  // namespace

namespace {

int run(std::vector<std::string> args);

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv, argv + argc));
  } catch (const fs::filesystem_error& e) {
    // A file or folder the system would not give (a name too long, no rights, ...).
    std::cerr << "trekmoor: " << e.what() << '\n';
    return 3;
  }
}

namespace {

int run(std::vector<std::string> args) {
  std::string scriptFile;
  std::vector<std::string> header = headerArgs(args, scriptFile);
  if (!header.empty()) {
    // The header's options on their own first, so one that lacks its value
    // cannot take the command line's next argument as it.
    std::vector<std::string> alone{args[0]};
    alone.insert(alone.end(), header.begin(), header.end());
    RunOptions probe;
    // Only a code above 0 stops here; -1 and the 0 of --help go on to the full parse. The
    // program's name leads the list because the parser drops the first argument.
    if (parseCommandLine(alone, probe) > 0) {
      std::cerr << scriptFile << ":1: the options of the #! line are not complete\n";
      return 2;
    }
  }
  // A header with --seed 4 and a typed --seed 7 gives seed 7, as the last one is taken.
  args.insert(args.begin() + 1, header.begin(), header.end());  // the command line, later, wins
  RunOptions options;
  if (int code = parseCommandLine(args, options); code >= 0) return code;
  if (options.contentDir.empty()) options.contentDir = defaultContentDir(args[0]);
  std::error_code ec;
  if (!fs::is_directory(options.contentDir, ec)) {
    std::cerr << "trekmoor: content folder " << options.contentDir << " does not exist\n";
    return 2;
  }
  if (options.checkContent) return checkContent(options.contentDir, std::cout);
  if (!options.measureVehicles.empty()) return measureVehicles(options);
  // If no replay option is registered, [] adds an empty entry, which reads as not given.
  if (!options.extra["replay"].empty()) return runReplay(options);
  // A script without --headless still goes to the window when a runner is linked in.
  if (options.headless || !options.script.empty()) {
    if (options.headless || !Windowed::runner()) return runHeadless(options);
  }
  if (Windowed::runner()) {
    int code = Windowed::runner()(options);
    // A negative code falls through to a headless run: of the script if there is one, else of the
    // demo.
    if (code >= 0) return code;
    if (!options.script.empty()) {
      std::cout << "No display is available: running the scenario headless instead.\n";
      return runHeadless(options);
    }
    std::cout << "No display is available: running the headless demo instead.\n";
  }
  // The demo: a short headless run of the game, told event by event.
  RunOptions demo = options;
  // Only these three settings are replaced; others, such as pack and seed, stay as given.
  demo.headless = true;
  demo.print = true;
  demo.script = options.contentDir + "/demo/demo.scn";
  return runHeadless(demo);
}

}  // namespace

}  // namespace app
