#pragma once
// The replay's part of a gameplay scene: the win panel's "replay" button,
// shown while the win just played can be replayed (its run is the one kept
// last, of this level and vehicle), and the replay's screen while it plays
// (ReplaySession): a badge with "replay", the speed, the time and the
// camera's name, and the Speed (1x, 2x, 4x; keys 1, 2 and 4), Camera (the
// chase camera or the orbit camera one drags round the vehicle; key C) and
// Back buttons (Escape). Back plays the rest of the run fast, so the win
// panel comes back as the win left it. Its screen covers the driving HUD,
// whose buttons do not answer under it; the level's own pause panel (the
// window lost focus) shows over it. The objective's OK is pressed as soon
// as it shows, so the objective does not cover the replay.
#include "engine/scene/Reflection.h"
#include "engine/ui/Widgets.h"

namespace game {

struct RunFile;

class ReplayScreen : public engine::Component {
  TREKMOOR_REFLECT(ReplayScreen)
 public:
  engine::GameObject* screen = nullptr;        // shown while a replay plays
  engine::GameObject* replayButton = nullptr;  // on the win panel
  engine::GameObject* orbitCamera = nullptr;   // the drag camera, on while chosen
  engine::Text* speedText = nullptr;
  engine::Text* timeText = nullptr;
  engine::Text* cameraText = nullptr;

  void update() override;

  void Replay();
  void Back();
  void Speed();
  void Camera();

  // The run the win panel's button replays: the last one kept, when it is a
  // win of the level, mode and vehicle this scene has just won.
  const RunFile* replayable() const;

 private:
  void showPlaying();
  void closeObjective();

  bool orbit_ = false;
};

}  // namespace game
