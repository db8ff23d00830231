#pragma once

namespace app {

// Registers what the app has, in order: the run modules and their options,
// the window's options and runner, and the scenario commands and conditions.
void registerAppModules();

// Registers every layer, bottom up: registerEngineTypes(),
// registerPlatformTypes(), registerGameTypes(), registerAppModules(). Called
// once at start-up by each program's main (the game, the tests, the benchmarks).
void registerAll();

}  // namespace app
