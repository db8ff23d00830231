/*
 * Fills three engine-wide registries with what the platform offers: component types, work to
 * attach to engines, and content checks. Nothing is started or checked here; the last two lists
 * hold names paired with function pointers, to be called later through the registries. It
 * therefore has to run before the first engine is created, or that engine would be born without
 * the platform's services.
 */
#include "platform/PlatformTypes.h"

#include "engine/runtime/ContentCheck.h"
#include "engine/runtime/Engine.h"
#include "platform/ads/AdBanner.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdsStartup.h"
#include "platform/calendar/CalendarContent.h"
#include "platform/calendar/RewardCalendar.h"
#include "platform/calendar/RewardCalendarPopup.h"
#include "platform/camera/DragOrbitCamera.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/clock/WallClock.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/ControlsFade.h"
#include "platform/drive/DriveBindings.h"
#include "platform/drive/ChaseCamera.h"
#include "platform/drive/ChaseView.h"
#include "platform/drive/DriveSettings.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/DriveWheel.h"
#include "platform/drive/GroundSurface.h"
#include "platform/drive/MobileControls.h"
#include "platform/drive/OnScreenControl.h"
#include "platform/drive/RecoveryRequests.h"
#include "platform/drive/TiltSteering.h"
#include "platform/drive/TouchJoystick.h"
#include "platform/drive/TouchPedal.h"
#include "platform/drive/TouchSteeringWheel.h"
#include "platform/links/LinkCatalog.h"
#include "platform/links/Links.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/settings/ControlsHelp.h"
#include "platform/settings/SettingsScreen.h"
#include "platform/store/StoreNotice.h"
#include "platform/tween/ShineEffect.h"
#include "platform/tween/UiTween.h"
#include "platform/ui/ActiveSwitch.h"

namespace platform {

void registerPlatformTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::instance();
  // Each type is named by its template argument. The TREKMOOR_REGISTER block in a component's own
  // file, such as the one for AdBanner, describes its fields and handlers, and the type has its
  // line here as well.
  types.add<platform::TiltSteering>();
  types.add<platform::DriveWheel>();
  types.add<platform::DriveVehicle>();
  types.add<platform::GroundSurface>();
  types.add<platform::ChaseCamera>();
  types.add<platform::ChaseView>();
  types.add<platform::Autopilot>();
  types.add<platform::TouchJoystick>();
  types.add<platform::DriveSettings>();
  types.add<platform::TouchPedal>();
  types.add<platform::MobileControls>();
  types.add<platform::OnScreenControl>();
  types.add<platform::TouchSteeringWheel>();
  types.add<platform::ActiveSwitch>();
  types.add<platform::OrbitCamera>();
  types.add<platform::DragOrbitCamera>();
  types.add<platform::UiTween>();
  types.add<platform::ShineEffect>();
  types.add<platform::RewardCalendarPopup>();
  // The overlay, banner and start-up are components that live on scene objects; the ad service
  // they belong with is attached to the engine below instead.
  types.add<platform::AdOverlay>();
  types.add<platform::AdBanner>();
  types.add<platform::AdsStartup>();
  types.add<platform::ControlsFade>();
  types.add<platform::SettingsScreen>();
  types.add<platform::ControlsHelp>();
  types.add<platform::StoreNotice>();

  // The functions are handed over, not called. Each is run with the engine being born, so new work
  // goes in this list at the place where its start and its frame work should fall.
  auto& attachments = engine::Registry<engine::EngineAttachment>::global();
  // In this order at each engine's birth; the ads keep up before notifications show, each frame.
  attachments.add({"ads", AdService::attachTo});
  attachments.add({"drive bindings", DriveBindings::attachTo});
  attachments.add({"recovery requests", RecoveryRequests::attachTo});
  attachments.add({"reward calendar", RewardCalendar::attachTo});
  attachments.add({"wall clock", WallClock::attachTo});
  attachments.add({"links", Links::attachTo});
  attachments.add({"notifications", LocalNotifications::attachTo});

  // Checks are kept apart from the attachments: "links" stands in both lists, there to start the
  // service and here to check the catalog, with a different function each time.
  auto& checks = engine::Registry<engine::ContentCheck>::global();
  checks.add({"links", LinkCatalog::check});
  checks.add({"calendar", CalendarContent::check});
}

}  // namespace platform
