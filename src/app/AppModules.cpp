/*
 * Fills the registries layer by layer, from the engine up to the app; this has to happen before
 * the command line is parsed, because options, help texts and the windowed runner come from what
 * is registered here.
 */
#include "app/AppModules.h"

#include "app/App.h"
#include "app/RunModules.h"
#include "app/Scenario.h"
#include "engine/runtime/EngineTypes.h"
#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"

namespace app {

void registerAppModules() {
  registerServiceModules();
  registerRunsModule();
  registerWindowedRun();
  registerCoreScenario();
  registerDriveScenario();
  registerEffectsScenario();
  registerServicesScenario();
  registerWindowScenario();
  registerRunsScenario();
  registerRunMarksScenario();
}

void registerAll() {
  engine::registerEngineTypes();
  platform::registerPlatformTypes();
  game::registerGameTypes();
  registerAppModules();
}

}  // namespace app
