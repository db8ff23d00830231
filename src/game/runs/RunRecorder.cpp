/*
 * Hooks into the vehicle's input tap and the engine's frame end to turn each level attempt into a
 * run. The first step of the player's vehicle in a level scene begins the attempt; each later step
 * either records the live input or overwrites it with the replayed one, then appends it to the
 * run. The outcome is looked for before each step and again at frame end, and the first one found
 * closes the attempt. A closed live attempt goes to the best times and the library, a closed
 * replay to the replay state. All of it shares one recorder, which a scene change partly clears.
 */
#include "game/runs/RunRecorder.h"

#include <bit>
#include <cstdio>

#include "engine/runtime/Engine.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/legacy/GamePlayScript.h"
#include "game/legacy/MenuScript.h"
#include "game/level/LevelController.h"
#include "game/level/UiObjectHandler.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "game/runs/BestTimes.h"
#include "game/runs/RunLibrary.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/RecoveryRequests.h"

namespace game {

namespace {

// One of level and trucks is set and the other null; the code that reads the outcome relies on
// this. Once over is true, no more steps are added.
struct Attempt {
  const engine::Scene* scene = nullptr;
  LevelController* level = nullptr;
  GamePlayScript* trucks = nullptr;
  RunFile run;
  bool over = false;
};

// Lives as long as the program, so a replay set up before a scene loads is still there when its
// attempt begins. The starting recoverFrame is the largest 64-bit value, which no real frame
// reaches, so the first press is not taken for a repeat.
struct Recorder {
  uint64_t seed = 1;
  uint64_t recoverFrame = ~uint64_t{0};  // the frame whose recover press was recorded
  bool requestSeen = false;              // the waiting recovery request is recorded
  std::optional<Attempt> attempt;
  const engine::Scene* looked = nullptr;  // the scene found to hold no level
  std::optional<RunFile> replayRun;
  size_t replayAt = 0;
  RunRecorder::ReplayState replay;
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

bool shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}

// An empty string means undecided. In a level scene the controller must report the level over
// before a panel counts, and a level that is over with no result panel showing yet is still
// undecided, so the question is asked again later.
std::string outcomeOf(const Attempt& a) {
  if (a.level) {
    if (!a.level->levelOver()) return {};
    UiObjectHandler* ui = UiObjectHandler::Instance();
    if (!ui) return {};
    if (shown(ui->levelWinPanel)) return "win";
    if (shown(ui->levelFailPanel)) return "fail";
    if (shown(ui->timeUpPanel)) return "timeup";
    return {};
  }
  if (shown(a.trucks->LevelCompletePanal)) return "win";
  if (shown(a.trucks->LevelFailPanal)) return "fail";
  return {};
}

// One FNV-1a pass: xor the byte in, then multiply, with 64-bit wraparound. The caller supplies the
// starting value and keeps the result in h.
void hashBytes(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
}

// The level's description in its scene file: the child of "Levels" named
// (or placed at "Levels/NAME") like the level object.
const engine::Value* levelNode(const engine::Value& node, const std::string& name) {
  if (node.isArray()) {
    for (const engine::Value& v : node.asArray())
      if (const engine::Value* found = levelNode(v, name)) return found;
    return nullptr;
  }
  if (!node.isObject()) return nullptr;
  const engine::Value* n = node.find("name");
  const engine::Value* children = node.find("children");
  // Only direct children of a "Levels" node are compared. When none fits, the search goes on into
  // the node's own values, depth first, and the first match wins.
  if (n && n->isString() && n->asString() == "Levels" && children && children->isArray()) {
    for (const engine::Value& c : children->asArray()) {
      const engine::Value* cn = c.find("name");
      const engine::Value* path = c.find("path");
      if ((cn && cn->isString() && cn->asString() == name) ||
          (path && path->isString() && path->asString() == "Levels/" + name))
        return &c;
    }
  }
  for (const auto& [key, value] : node.asObject())
    if (value.isArray() || value.isObject())
      if (const engine::Value* found = levelNode(value, name)) return found;
  return nullptr;
}

// The attempt of `scene` when it is a level scene (looked up once a scene).
void beginAttempt(const engine::Scene& scene) {
  Recorder& r = recorder();
  // This runs at every step while there is no attempt, so a scene found to hold no level is
  // remembered and not searched again.
  if (r.looked == &scene) return;
  auto* level = scene.findObjectOfType<LevelController>();
  auto* trucks = level ? nullptr : scene.findObjectOfType<GamePlayScript>();
  if (!level && !trucks) {
    r.looked = &scene;
    return;
  }
  Attempt a;
  a.scene = &scene;
  a.level = level;
  a.trucks = trucks;
  RunFile& run = a.run;
  run.pack = engine::Engine::current().scenes().pack().name;
  run.scene = scene.name();
  run.seed = r.seed;
  run.fps = RunLibrary::fps();
  engine::GameObject* course = nullptr;
  if (level) {
    run.mode = PlayerPrefsHandler::SelectedModeNumber();
    run.level = PlayerPrefsHandler::SelectedLevelWRTModeNo();
    run.vehicle = PlayerPrefsHandler::VehicleSelected();
    course = level->chosenLevel();
  } else {
    // Minus one marks the truck pack, which has no modes; the library leaves the mode out of the
    // recorded file's name for it.
    run.mode = -1;
    run.level = keys::Level_No.get();
    run.vehicle = MenuScript::counter;
    // A negative level number becomes a huge unsigned one, so the single bounds check below
    // catches it too and the course stays null.
    auto n = static_cast<size_t>(run.level);
    course = n < trucks->Levels.size() ? trucks->Levels[n] : nullptr;
  }
  run.course = course ? RunRecorder::courseHash(scene, *course) : "none";
  // A refused replay still begins its attempt, but its steps are fed default inputs and none of
  // the recorded ones.
  if (r.replayRun && r.replayRun->course != run.course) {
    r.replay.refused = true;
    r.replay.message = "the course of level " + std::to_string(r.replayRun->level) +
                       (r.replayRun->mode >= 0 ? " of mode " + std::to_string(r.replayRun->mode) : std::string()) +
                       " (" + r.replayRun->scene + ") has changed since the run was recorded";
  }
  r.attempt = std::move(a);
}

void finishAttempt(Attempt& a, std::string outcome);

void onStep(platform::DriveVehicle& vehicle, platform::DriveInput& in) {
  Recorder& r = recorder();
  const engine::Scene& scene = vehicle.scene();
  if (platform::DriveVehicle::player(scene) != &vehicle) return;
  // Comparing scenes drops an attempt left from another scene before a new one is begun.
  if (!r.attempt || r.attempt->scene != &scene) {
    r.attempt.reset();
    beginAttempt(scene);
  }
  if (!r.attempt || r.attempt->over) return;
  // An outcome decided by an earlier step of this frame ends the attempt
  // there, so the count does not depend on where the frames fall.
  if (std::string outcome = outcomeOf(*r.attempt); !outcome.empty()) {
    finishAttempt(*r.attempt, std::move(outcome));
    return;
  }
  bool recover = false;
  if (r.replayRun) {
    RunStep s;
    // Past the last recorded input, the default step is fed and the replay position stands still.
    if (r.replayAt < r.replayRun->inputs.size() && !r.replay.refused) s = r.replayRun->inputs[r.replayAt++];
    in.throttle = s.throttle;
    in.steer = s.steer;
    in.brake = s.brake;
    in.handbrake = s.handbrake;
    recover = s.recover;
    if (recover) platform::RecoveryRequests::ask(vehicle);
  } else {
    // A recover press counts once a frame; a request (the autopilot's) once.
    uint64_t frame = engine::Time::frameCount();
    // A frame can hold several physics steps that all see the same press. If frame 10 has three,
    // the first records the recovery and the other two do not.
    if (engine::Input::actionDown("recover") && r.recoverFrame != frame) {
      r.recoverFrame = frame;
      recover = true;
    }
    // A request may stay pending over several steps; it is recorded at the first, and the flag
    // falls once it is no longer waiting, so the next request counts again.
    bool waiting = platform::RecoveryRequests::pending(vehicle);
    if (waiting && !r.requestSeen) recover = true;
    r.requestSeen = waiting;
  }
  RunFile& run = r.attempt->run;
  // The index this step is about to get, taken before its input is appended: the first step is 0
  // and always gives a trace point. Position and rotation are those the vehicle has when the tap
  // is called.
  auto step = static_cast<int64_t>(run.inputs.size());
  engine::Vec3 at = vehicle.transform().position();
  if (step % RunFile::kTraceEvery == 0) run.trace.insert(run.trace.end(), {at.x, at.y, at.z});
  if (run.poses.samplesAt(step)) run.poses.add({at, vehicle.transform().rotation()});
  // Appended in a replay as well, since the number of inputs is the attempt's step count.
  run.inputs.push_back({in.throttle, in.steer, in.brake, in.handbrake, recover});
}

void finishAttempt(Attempt& a, std::string outcome) {
  Recorder& r = recorder();
  a.over = true;
  a.run.outcome = std::move(outcome);
  // The step that finds an outcome already decided returns before adding its input, so it is not
  // counted.
  a.run.steps = static_cast<int64_t>(a.run.inputs.size());
  // Replays return here, before the best times and the library, so watching a run cannot add or
  // replace one.
  if (r.replayRun) {
    r.replay.over = true;
    r.replay.outcome = a.run.outcome;
    r.replay.steps = a.run.steps;
    r.replay.trace = a.run.trace;
    return;
  }
  if (a.run.outcome == "win") BestTimes::offer(a.run.levelKey(), a.run.steps);
  // Passes a copy, because attempt() goes on showing this run until the scene changes.
  RunLibrary::keep(a.run);
}

// Catches an outcome decided by the frame's last step, or by anything after it, without waiting
// for another step.
void onFrameEnd() {
  Recorder& r = recorder();
  if (!r.attempt || r.attempt->over) return;
  std::string outcome = outcomeOf(*r.attempt);
  if (!outcome.empty()) finishAttempt(*r.attempt, std::move(outcome));
}

}  // namespace

void RunRecorder::attachTo(engine::Engine& engine) {
  Recorder& r = recorder();
  r.seed = engine.random().seed();
  r.attempt.reset();
  r.looked = nullptr;
  platform::DriveVehicle::setInputTap(onStep);
  engine.onFrameEnd(onFrameEnd);
  // Scenes are told apart by address, and a later scene may get the address of one that is gone,
  // so both pointers are forgotten here.
  engine.onSceneChange([] {
    recorder().attempt.reset();
    recorder().looked = nullptr;
  });
}

void RunRecorder::startReplay(RunFile run) {
  Recorder& r = recorder();
  r.replayRun = std::move(run);
  r.replayAt = 0;
  r.replay = {};
}

// The results in the replay state and the count of replayed steps stay readable until the next
// replay starts.
void RunRecorder::stopReplay() {
  recorder().replayRun.reset();
}

const RunFile* RunRecorder::attempt() {
  const std::optional<Attempt>& a = recorder().attempt;
  return a ? &a->run : nullptr;
}

const RunRecorder::ReplayState& RunRecorder::replay() {
  return recorder().replay;
}

bool RunRecorder::replaying() {
  return recorder().replayRun.has_value();
}

int64_t RunRecorder::replayedSteps() {
  return static_cast<int64_t>(recorder().replayAt);
}

// The text starts with the level's name, so a level with no description found still gets a hash.
// Any change in the description or its course file gives other text, and so a replay of an older
// run is refused.
std::string RunRecorder::courseHash(const engine::Scene& scene, const engine::GameObject& level) {
  engine::ContentLibrary& content = engine::Engine::current().content();
  std::string text = level.name();
  const engine::Pack& pack = engine::Engine::current().scenes().pack();
  for (const engine::SceneEntry& entry : pack.scenes) {
    if (entry.name != scene.name()) continue;
    if (const engine::Value* node = levelNode(content.file(entry.file), level.name())) {
      text += node->toJson();
      // A truck level keeps its course in a file of its own.
      if (const engine::Value* course = node->find("course"); course && course->isString())
        text += content.file("courses/" + course->asString() + ".json").toJson();
    }
  }
  uint64_t h = 0xcbf29ce484222325ull;
  hashBytes(h, text.data(), text.size());
  // Sixteen hex digits for 64 bits, padded with zeros, and the closing null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace game
