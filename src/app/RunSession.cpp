/*
 * Brings a run up in a fixed order: data folder, engine, scene name, transcript, context, then the
 * registered modules. A script or scene may start only after open has returned -1, since both use
 * the engine it creates. Content errors thrown along the way are caught here, printed and turned
 * into exit codes. The destructor undoes the module set-ups while the engine and the context still
 * exist.
 */
#include "app/RunSession.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/DataDir.h"
#include "engine/runtime/Engine.h"
#include "platform/os/ScratchFolder.h"
#include "platform/store/StoreNotice.h"

namespace app {

namespace fs = std::filesystem;

// Headless runs without --data-dir play in a folder of their own that goes
// with the run; one left by a crashed run is swept by the next.
class RunSession::TempDir : public platform::ScratchFolder {
 public:
  TempDir() : ScratchFolder("trekmoor") {}
};

namespace {

std::string describe(const engine::TranscriptEvent& e) {
  std::string out;
  for (const auto& [k, v] : e.fields) {
    if (!out.empty()) out += "  ";
    // A string value goes in bare, as in pack=main; any other type keeps its JSON form.
    out += k + "=" + (v.isString() ? v.asString() : v.toJson());
  }
  return out;
}

}  // namespace

// The options are held by reference, so the caller's RunOptions must outlive the session.
RunSession::RunSession(const RunOptions& options, bool headless) : options_(options), headless_(headless) {}

RunSession::~RunSession() {
  while (started_ > 0) {
    // Counting down first turns the count into an index: with started_ at 3, modules 2, 1 and 0
    // are torn down.
    --started_;
    if (modules_[started_].teardown) modules_[started_].teardown(*context_);
  }
}

int RunSession::open(const std::string& dataDir) {
  dataDir_ = dataDir;
  if (dataDir_.empty()) {
    temp_ = std::make_unique<TempDir>();
    dataDir_ = temp_->path();
    if (dataDir_.empty()) {
      std::cerr << "trekmoor: cannot make a temporary data folder: " << std::strerror(errno) << '\n';
      return kEnvironmentFault;
    }
  }
  std::string error;
  if (!prepareDataDir(dataDir_, error)) {
    std::cerr << "trekmoor: " << error << '\n';
    return kEnvironmentFault;
  }

  try {
    engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{options_.contentDir, options_.pack, options_.seed});
  } catch (const engine::ContentError& e) {
    std::cerr << "trekmoor: " << e.message << '\n';
    return 2;
  }
  if (!options_.scene.empty() && engine_->scenes().pack().indexOf(options_.scene) < 0) {
    std::cerr << "trekmoor: scene \"" << options_.scene << "\" is not in pack \"" << options_.pack << "\"\n";
    return 2;
  }
  if (!options_.transcript.empty() && !engine_->transcript().openFile(options_.transcript)) {
    std::cerr << "trekmoor: cannot write the transcript " << options_.transcript << '\n';
    return 2;
  }
  if (options_.print)
    engine_->transcript().addListener([](const engine::TranscriptEvent& e) {
      std::printf("%8.2fs  %-9s %s\n", e.realTime, e.type.c_str(), describe(e).c_str());
      std::fflush(stdout);
    });

  // The context refers to the engine rather than owning it; it is declared after engine_ in the
  // class, so it is destroyed first.
  context_ = std::make_unique<RunContext>(
      RunContext{options_, *engine_, dataDir_, [](const std::string& m) { std::cerr << m << '\n'; }, headless_});
  modules_ = engine::Registry<RunModule>::global().entries();
  try {
    // started_ moves on only once a setup has succeeded or there was none to run. If module 2
    // fails or throws, started_ stays 2 and the destructor tears down modules 1 and 0, not 2.
    for (; started_ < modules_.size(); ++started_) {
      if (modules_[started_].setup && !modules_[started_].setup(*context_, error)) {
        std::cerr << "trekmoor: " << error << '\n';
        return kEnvironmentFault;
      }
    }
  } catch (const engine::ContentError& e) {  // a module's content file (links.json, ...)
    std::cerr << "trekmoor: " << e.message << '\n';
    return 2;
  }
  return -1;
}

void RunSession::startScene() {
  if (options_.scene.empty()) engine_->start(0);
  else engine_->start(options_.scene);
}

int RunSession::runScript(const Script& script, ScenarioRun& run) {
  try {
    size_t i = 0;
    // The index carries over to the second loop, so each line runs once. These early lines run
    // before any scene has been started.
    for (; i < script.lines.size() && script.lines[i].beforeStart; ++i)
      if (auto failed = script.lines[i].action(run)) {
        std::cerr << script.file << ":" << script.lines[i].line << ": " << *failed << '\n';
        return 1;
      }
    startScene();
    for (; i < script.lines.size(); ++i)
      if (auto failed = script.lines[i].action(run)) {
        std::cerr << script.file << ":" << script.lines[i].line << ": " << *failed << '\n';
        return 1;
      }
  } catch (const engine::ContentError& e) {
    std::cerr << "trekmoor: " << e.message << '\n';
    return 2;
  }
  return finished();
}

int RunSession::finished() const {
  if (platform::StoreNotice::declined()) {
    std::cerr << "trekmoor: quit rather than play without saving\n";
    return kEnvironmentFault;
  }
  return 0;
}

}  // namespace app
