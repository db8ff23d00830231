/*
 * Holds the one replay and what is put aside for it: outside effects, the driving controls and the
 * normal frame rate. start() sets the holds, hands the run to RunRecorder and loads the scene
 * again. finish(), or a scene change start() did not ask for, ends in release(), which undoes them
 * all. The state is static, so it outlives the scene it reloads, and the run and result stay
 * readable after release().
 */
#include "game/runs/ReplaySession.h"

#include <algorithm>
#include <map>

#include "engine/core/Clock.h"
#include "engine/core/Transcript.h"
#include "engine/runtime/Engine.h"
#include "game/runs/RunRecorder.h"
#include "platform/drive/DriveBindings.h"
#include "platform/effects/OutsideEffects.h"

namespace game {

namespace {

struct Session {
  bool active = false;
  bool reloading = false;  // the scene change start() asked for is still to come
  bool skipping = false;
  int speed = 1;
  RunFile run;
  // The driving controls, put aside while the run drives: a key must not
  // recover the vehicle or pause the level under the replay.
  std::map<std::string, engine::ActionBinding> controls;
  bool controlsHeld = false;
  std::optional<ReplaySession::Result> result;
};

Session& session() {
  static Session s;
  return s;
}

void holdControls() {
  engine::InputBindings& bindings = engine::Engine::current().bindings();
  Session& s = session();
  // levelPaused(false) calls this every frame. Without the guard a second call would save the
  // emptied bindings over the player's own, and they would be lost.
  if (s.controlsHeld) return;
  s.controlsHeld = true;
  s.controls.clear();
  for (const platform::DriveAction& a : platform::DriveBindings::actions()) {
    const engine::ActionBinding* was = bindings.find(a.name);
    if (!was) continue;
    s.controls[a.name] = *was;
    bindings.set(a.name, {});
  }
}

void giveControlsBack() {
  Session& s = session();
  if (!s.controlsHeld) return;
  s.controlsHeld = false;
  engine::InputBindings& bindings = engine::Engine::current().bindings();
  // The next hold reads the bindings afresh, so one changed while the pause panel shows is kept.
  for (auto& [name, binding] : s.controls) bindings.set(name, binding);
  s.controls.clear();
}

void applySpeed() {
  const Session& s = session();
  // Skipping outranks the chosen speed, and no replay means 1, so release() must clear `active`
  // before it calls applySpeed().
  int frames = !s.active ? 1 : s.skipping ? ReplaySession::kSkipSpeed : s.speed;
  engine::Engine::current().setFrameRepeat(frames);
}

void release() {
  Session& s = session();
  if (!s.active) return;
  s.active = false;
  s.reloading = false;
  s.skipping = false;
  platform::OutsideEffects::hold(false);
  giveControlsBack();
  RunRecorder::stopReplay();
  applySpeed();
}

// The points both drives passed, compared exactly.
bool sameTrack(const std::vector<float>& a, const std::vector<float>& b) {
  // Only the shared length is compared: with 30 and 33 floats, the first 30. If either trace is
  // empty the tracks do not count as the same.
  size_t n = std::min(a.size(), b.size());
  return n > 0 && std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

}  // namespace

void ReplaySession::attachTo(engine::Engine& engine) {
  // A new engine starts with nothing held (a run that ended mid-replay
  // leaves no hold behind).
  session() = Session{};
  platform::OutsideEffects::hold(false);
  engine.onSceneChange([] {
    Session& s = session();
    // The first scene change after start() is its own reload and only uses up the flag. The next
    // one means the level was left, so the holds end.
    if (s.reloading) {
      s.reloading = false;
      return;
    }
    release();
  });
}

void ReplaySession::start(const RunFile& run) {
  // A replay still playing gives its holds back first, so the controls saved below are the
  // player's and not emptied ones.
  release();
  Session& s = session();
  // Copied, so the caller's run need not outlast the scene.
  s.run = run;
  s.active = true;
  s.reloading = true;
  s.speed = kSpeeds[0];
  s.result.reset();
  platform::OutsideEffects::hold(true);
  holdControls();
  RunRecorder::startReplay(run);
  applySpeed();
  engine::Time::setTimeScale(1);
  // Comes last: the scene change must find `reloading` set and the recorder ready with the run.
  engine::Scenes::reload();
}

bool ReplaySession::replaying() {
  return session().active;
}

const RunFile& ReplaySession::run() {
  return session().run;
}

int ReplaySession::speed() {
  return session().skipping ? kSkipSpeed : session().speed;
}

void ReplaySession::setSpeed(int speed) {
  Session& s = session();
  if (!s.active || s.skipping || std::find(std::begin(kSpeeds), std::end(kSpeeds), speed) == std::end(kSpeeds)) return;
  s.speed = speed;
  applySpeed();
}

void ReplaySession::nextSpeed() {
  // Always found, since the speed starts at 1 and setSpeed() stores nothing outside kSpeeds. From
  // 2 this gives 4, and from 4 it wraps to 1.
  const int* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), session().speed);
  setSpeed(at + 1 < std::end(kSpeeds) ? at[1] : kSpeeds[0]);
}

void ReplaySession::skipToEnd() {
  Session& s = session();
  if (!s.active) return;
  s.skipping = true;
  applySpeed();
}

void ReplaySession::levelPaused(bool paused) {
  if (!session().active) return;
  if (paused)
    giveControlsBack();
  else
    holdControls();
}

bool ReplaySession::skipping() {
  return session().active && session().skipping;
}

void ReplaySession::finish() {
  Session& s = session();
  if (!s.active) return;
  const RunRecorder::ReplayState& state = RunRecorder::replay();
  Result r;
  // Taken out before release(), which stops the recorder's replay.
  r.outcome = state.outcome;
  r.steps = state.steps;
  r.sameTrack = sameTrack(state.trace, s.run.trace);
  r.matched = r.outcome == s.run.outcome && r.steps == s.run.steps && r.sameTrack;
  if (!r.matched)
    engine::Log::warning("the replay of level " + std::to_string(s.run.level) + " ended in " + r.outcome + " after " +
                         std::to_string(r.steps) + " steps" + (r.sameTrack ? "" : " off the recorded track") +
                         "; recorded: " + s.run.outcome + " after " + std::to_string(s.run.steps) + " steps");
  s.result = r;
  release();
}

const std::optional<ReplaySession::Result>& ReplaySession::lastResult() {
  return session().result;
}

}  // namespace game
