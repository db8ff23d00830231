#pragma once

namespace engine {

// Registers what the engine has, in order: its component types, asset kinds,
// scene systems and scene generators. Called once at start-up, before any
// engine is made (the program's main, the test and bench mains).
void registerEngineTypes();

}  // namespace engine
