#pragma once

namespace platform {

// Registers what the platform has, in order: its component types, the work
// attached to every engine, and the checks of its content. Called once at
// start-up, after registerEngineTypes().
void registerPlatformTypes();

}  // namespace platform
