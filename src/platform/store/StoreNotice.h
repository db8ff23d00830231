#pragma once
// Told on screen before playing when the saved progress can be read but no
// change can be kept (a read-only file or folder, a full disk): the cause,
// and the choice to play without saving or to quit. A canvas above every
// game canvas in the first scene; quitting ends the run as an environment
// fault (exit code 3).
//   StoreNotice  Panel  Title  Cause  Play  Quit
#include <string>

#include "engine/scene/Reflection.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace platform {

class StoreNotice : public engine::Component {
  TREKMOOR_REFLECT(StoreNotice)
 public:
  static constexpr const char* kObjectName = "StoreNotice";
  // Shows the notice in the engine's first scene, once it has loaded.
  static void showAtStart(engine::Engine& engine, const std::string& cause);
  static StoreNotice* build(engine::Scene& scene, const std::string& cause);
  // The player chose to quit rather than play without saving.
  static bool declined();
  static void reset();

  void Play();
  void Quit();
};

}  // namespace platform
