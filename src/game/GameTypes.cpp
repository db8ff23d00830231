/*
 * Hands the game's parts to the engine through process-wide registries: component types first,
 * then scene generators, engine attachments, content checks and scene checks. Apart from the
 * types, each entry pairs a name with a function that is stored here and not called. The engine
 * can thus reach game code without including its headers, and a new part of one of these kinds is
 * connected by adding its header and an entry here.
 */
#include "game/GameTypes.h"

#include "engine/runtime/ContentCheck.h"
#include "engine/runtime/SceneCheck.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneBuilder.h"
#include "game/cameras/CameraMovement.h"
#include "game/cameras/CameraRotationHandler.h"
#include "game/cameras/Self_CameraConfig.h"
#include "game/course/CourseCheck.h"
#include "game/course/VehicleRecovery.h"
#include "game/course/CheckPointCatcher.h"
#include "game/course/CheckpointController.h"
#include "game/course/CoinRotator.h"
#include "game/course/FordSplash.h"
#include "game/course/CoinsCatchingHandler.h"
#include "game/course/GizmosWayPointShower.h"
#include "game/course/HeliFanRotation.h"
#include "game/course/OffsetTextureMovement.h"
#include "game/course/PointActivityController.h"
#include "game/course/StoppingPointHandler.h"
#include "game/course/VehicleTriggerController.h"
#include "game/course/WayPointHandler.h"
#include "game/course/checks.h"
#include "game/course/cutsceneprops.h"
#include "game/course/gift.h"
#include "game/garage/GarageCatalog.h"
#include "game/garage/GarageGenerator.h"
#include "game/garage/ModeNameTitle.h"
#include "game/levelselect/LevelPagesGenerator.h"
#include "game/levelselect/LevelSelectionHandler.h"
#include "game/levelselect/LevelSelectionScreen.h"
#include "game/garage/OwnedVehicleLabel.h"
#include "game/garage/ShowroomFraming.h"
#include "game/levelselect/ThreePageLevelSelection.h"
#include "game/garage/VehicleListGenerator.h"
#include "game/garage/VehicleSelectionScript.h"
#include "game/garage/VehicleStatBars.h"
#include "game/levelselect/WonLevelBadges.h"
#include "game/levelselect/snowlevel.h"
#include "game/levelselect/stuntlevelhandler.h"
#include "game/legacy/BoxFalling.h"
#include "game/legacy/GamePlayScript.h"
#include "game/legacy/LevelWin_script.h"
#include "game/legacy/MenuScript.h"
#include "game/legacy/TruckCourse.h"
#include "game/level/AudioManager.h"
#include "game/level/AudioRandomMM.h"
#include "game/level/CourseMinimap.h"
#include "game/level/DrivingGauges.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelCourseGenerator.h"
#include "game/level/SpriteController.h"
#include "game/level/TimeManager.h"
#include "game/level/UiObjectHandler.h"
#include "game/menu/ControlChoiceMarks.h"
#include "game/menu/HudOptionToggle.h"
#include "game/menu/MainMenuHandler.h"
#include "game/menu/MenuContentCheck.h"
#include "game/menu/Notificationtest.h"
#include "game/menu/SceneLoader.h"
#include "game/menu/StoreHandler.h"
#include "game/menu/testreward.h"
#include "game/runs/BestTimeLabels.h"
#include "game/runs/RunGhost.h"
#include "game/runs/RunRecorder.h"
#include "game/runs/ReplayScreen.h"
#include "game/runs/ReplaySession.h"
#include "game/runs/WinBestTime.h"

namespace game {

// Call this once, before anything looks up a type, generator, attachment or check that it adds;
// each call adds the whole set again.
void registerGameTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::instance();
  // Types are passed as template arguments, so a removed or misspelt class stops the build. The
  // string names further down have no such protection.
  types.add<game::TimeManager>();
  types.add<game::UiObjectHandler>();
  types.add<game::AudioRandomMM>();
  types.add<game::LevelController>();
  types.add<game::AudioManager>();
  types.add<game::SpriteController>();
  types.add<game::GameController>();
  types.add<game::Self_CameraConfig>();
  types.add<game::CameraMovement>();
  types.add<game::CameraRotationHandler>();
  types.add<game::LevelSelectionScreen>();
  types.add<game::ShowroomFraming>();
  types.add<game::LevelSelectionHandler>();
  types.add<game::OwnedVehicleLabel>();
  types.add<game::WonLevelBadges>();
  types.add<game::BestTimeLabels>();
  types.add<game::RunGhost>();
  types.add<game::WinBestTime>();
  types.add<game::ReplayScreen>();
  types.add<game::ThreePageLevelSelection>();
  types.add<game::snowlevel>();
  types.add<game::stuntlevelhandler>();
  types.add<game::VehicleSelectionScript>();
  types.add<game::VehicleStatBars>();
  types.add<game::ModeNameTitle>();
  types.add<game::DrivingGauges>();
  types.add<game::CourseMinimap>();
  types.add<game::HudOptionToggle>();
  types.add<game::ControlChoiceMarks>();
  types.add<game::testreward>();
  types.add<game::Notificationtest>();
  types.add<game::MainMenuHandler>();
  types.add<game::StoreHandler>();
  types.add<game::SceneLoader>();
  types.add<game::StoppingPointHandler>();
  types.add<game::VehicleRecovery>();
  types.add<game::CheckpointController>();
  types.add<game::VehicleTriggerController>();
  types.add<game::CoinsCatchingHandler>();
  types.add<game::CheckPointCatcher>();
  types.add<game::GizmosWayPointShower>();
  types.add<game::WayPointHandler>();
  types.add<game::HeliFanRotation>();
  types.add<game::PointActivityController>();
  types.add<game::gift>();
  types.add<game::OffsetTextureMovement>();
  types.add<game::CoinRotator>();
  types.add<game::FordSplash>();
  types.add<game::cutsceneprops>();
  types.add<game::checks>();
  // These last four types have their headers under game/legacy. TruckCourse, from the same folder,
  // is not added as a type; it supplies two of the generators below.
  types.add<game::MenuScript>();
  types.add<game::LevelWin_script>();
  types.add<game::BoxFalling>();
  types.add<game::GamePlayScript>();

  // The first three generators take their names from constants on their classes, so code that uses
  // the constant follows a rename. The others are named by literals, which have to be kept equal
  // to whatever refers to them.
  auto& generators = engine::Registry<engine::SceneGenerator>::global();
  generators.add({LevelCourseGenerator::kName, LevelCourseGenerator::expand});
  generators.add({LevelCourseGenerator::kContentsName, LevelCourseGenerator::expandContents});
  generators.add({VehicleListGenerator::kName, VehicleListGenerator::expand});
  // One class can supply several generators: showroom and panel are separate functions of
  // GarageGenerator, each found under its own name, as are the two of TruckCourse.
  generators.add({"garageShowroom", GarageGenerator::showroom});
  generators.add({"garagePanel", GarageGenerator::panel});
  generators.add({"levelPages", LevelPagesGenerator::build});
  generators.add({"truckLevel", TruckCourse::levelGenerator});
  generators.add({"truckParking", TruckCourse::parkingGenerator});

  // Registry is a template with one global instance for each entry type, so these names share no
  // space with the generators' names. MainMenuHandler and RunGhost appear twice in this function,
  // as component types above and as attachments here; removing either class means removing both
  // entries.
  engine::Registry<engine::EngineAttachment>::global().add({"main menu", MainMenuHandler::attachTo});
  engine::Registry<engine::EngineAttachment>::global().add({"runs", RunRecorder::attachTo});
  engine::Registry<engine::EngineAttachment>::global().add({"replay", ReplaySession::attachTo});
  engine::Registry<engine::EngineAttachment>::global().add({"ghost", RunGhost::attachTo});

  // From here to the end of the function this variable hides the class game::checks, which is
  // registered above, so any later use of that class in this function must keep the game:: prefix.
  auto& checks = engine::Registry<engine::ContentCheck>::global();
  checks.add({"garage catalogue", GarageCatalog::check});
  checks.add({"menu screens", MenuContentCheck::check});

  // SceneCheck is a different entry type from ContentCheck, so this goes into a registry of its
  // own and cannot be added through the checks reference above.
  engine::Registry<engine::SceneCheck>::global().add({"courses", CourseCheck::faults});
}

}  // namespace game
