#pragma once

namespace game {

// Registers what the game has, in order: its component types, scene
// generators, the work attached to every engine, and the checks of its
// content. Called once at start-up, after registerPlatformTypes().
void registerGameTypes();

}  // namespace game
