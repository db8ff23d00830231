// The run modules and options of the platform services: calendar clock,
// saved progress, analytics, outside addresses, ads and notifications. Each
// is set up after the engine exists and before the first scene, in the
// order registerServiceModules() lists them, and put back to its plain in-memory form when the run ends.
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/RunModules.h"
#include "engine/runtime/Engine.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/clock/ManualWallClock.h"
#include "platform/clock/SystemWallClock.h"
#include "platform/links/Links.h"
#include "platform/links/XdgUrlOpener.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/settings/SettingsScreen.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStoreBackend.h"
#include "platform/store/StoreNotice.h"

namespace app {

namespace {

// An option that was not given and one given as empty text both come back empty, so callers treat
// the two alike and fall back to their default.
std::string extra(const RunContext& c, const std::string& name) {
  auto it = c.options.extra.find(name);
  return it == c.options.extra.end() ? std::string() : it->second;
}

void addClock(engine::Registry<ExtraOption>& options, engine::Registry<RunModule>& modules) {
  options.add({"clock",
               "Start the calendar clock at this local time, YYYY-MM-DDTHH:MM "
               "(headless runs start at 2026-12-23T10:00; the window uses the computer's clock)",
               "", [](const std::string& v) {
                 // The returned text is the complaint, empty when the value is accepted. The
                 // module below dereferences parse() of the same text without testing it, so it
                 // relies on this check having passed.
                 return platform::WallClock::parse(v) ? std::string()
                                                      : "\"" + v + "\" is not a time of the form 2026-12-23T10:00";
               }});
  modules.add({"clock",
               [](RunContext& c, std::string&) {
                 // A time given on the command line wins in the window as well as headless.
                 // Without one, a headless run gets the default clock, so its dates don't depend
                 // on the day it is run, and the window follows the computer's clock.
                 std::string start = extra(c, "clock");
                 if (!start.empty())
                   platform::WallClock::install(
                       std::make_unique<platform::ManualWallClock>(*platform::WallClock::parse(start), true));
                 else if (c.headless)
                   platform::WallClock::installDefault();
                 else
                   platform::WallClock::install(std::make_unique<platform::SystemWallClock>());
                 return true;
               },
               [](RunContext&) { platform::WallClock::installDefault(); }});
}

// The data folder's hold while an unsaved store (memory only) is in use.
std::unique_ptr<platform::DataDirLock>& unsavedLock() {
  // Kept in a static because the result of open() dies when the store module's start function
  // returns; a lock left in it would go too, while the unsaved store is still in use. It stays
  // null in a run whose store can be written.
  static std::unique_ptr<platform::DataDirLock> lock;
  return lock;
}

// The player's settings file, before the store (its bindings hold from the first frame).
void addSettings(engine::Registry<RunModule>& modules) {
  modules.add({"settings",
               [](RunContext& c, std::string&) {
                 // Neither outcome stops the run: an error is only logged, while a notice means
                 // the old file was set aside, which the player is told and the transcript
                 // records.
                 platform::PlayerSettings::Opening opened = platform::PlayerSettings::open(c.dataDir + "/settings.json");
                 if (!opened.error.empty()) engine::Log::warning(opened.error);
                 if (!opened.notice.empty()) {
                   c.notify(opened.notice);
                   // Only file names are recorded, not whole paths, so the transcript line doesn't
                   // vary with where the data folder lies.
                   c.engine.transcript().record(
                       "settings-reset", {{"file", "settings.json"},
                                          {"movedTo", std::filesystem::path(opened.setAside).filename().string()}});
                 }
                 // Bindings and volumes are taken from the settings just opened, so both calls
                 // must come after open().
                 platform::PlayerSettings::applyBindings(c.engine.bindings());
                 platform::SettingsScreen::applySavedVolumes();
                 return true;
               },
               [](RunContext&) { platform::PlayerSettings::close(); }});
}

void addStore(engine::Registry<RunModule>& modules) {
  modules.add(
      {"store",
       [](RunContext& c, std::string& error) {
         // Opening ends in one of three ways: a store held in memory only (unsaved), no store at
         // all (error), or a store that can be written. The unsaved case returns early and so sets
         // up neither queued writes nor the frame and scene hooks.
         platform::SqliteStoreBackend::Opening opened = platform::SqliteStoreBackend::open(c.dataDir);
         platform::StoreNotice::reset();
         if (opened.unsaved) {
           // Readable, but no change can be kept: the player is asked before playing.
           unsavedLock() = std::move(opened.lock);
           platform::SettingsStore::install(std::move(opened.unsaved));
           platform::StoreNotice::showAtStart(c.engine, opened.unsavedWhy);
           return true;
         }
         // The one start function in this file that reports failure through its return value; the
         // others return true even after a problem they have logged.
         if (!opened.store) {
           error = opened.error;
           return false;
         }
         if (!opened.notice.empty()) {
           c.notify(opened.notice);
           namespace fs = std::filesystem;
           // The store's path has to be read here, because the install below moves opened.store
           // away and leaves it null.
           c.engine.transcript().record("store-reset", {{"file", fs::path(opened.store->path()).filename().string()},
                                                        {"movedTo", fs::path(opened.setAside).filename().string()}});
         }
         platform::SettingsStore::install(std::move(opened.store), platform::SettingsStore::Writes::Queued);
         // A queued write can fail after the call that made it has returned, so failures go to the
         // player through this handler and not to the writer.
         platform::SettingsStore::onFailure(c.notify);
         // Queued writes: their transcript lines follow the commits each
         // frame, and a scene change waits for every one.
         c.engine.onFrameEnd([] { platform::SettingsStore::poll(); });
         c.engine.onSceneChange([] { platform::SettingsStore::settle(); });
         return true;
       },
       [](RunContext&) {
         // A clean end: everything queued is committed first.
         platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
         // Cleared after the install above, so a failure in the last commits can still be
         // reported.
         platform::SettingsStore::onFailure({});
         // Released last, once the in-memory store has replaced the one that needed the folder
         // held. Does nothing when no unsaved store was used.
         unsavedLock().reset();
       }});
}

// Headless sessions take their id from the seed, so transcripts repeat.
std::string sessionId(const RunContext& c) {
  // random_device yields 32 bits a call, so a windowed run joins two calls into 64. A headless run
  // uses the seed alone: the same seed gives the same id.
  uint64_t x = c.headless ? c.options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  // Without the mixing, seeds 1 and 2 would give ids differing in the last digit only. The
  // arithmetic is unsigned and meant to wrap at 64 bits.
  x += 0x9e3779b97f4a7c15ull;  // one splitmix64 step spreads the bits
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  x ^= x >> 31;
  // Sixteen hex digits and the closing zero. The format pads on the left, so a value of 0xab would
  // still print sixteen characters, 00000000000000ab.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(x));
  return text;
}

void addAnalytics(engine::Registry<RunModule>& modules) {
  modules.add({"analytics",
               [](RunContext& c, std::string&) {
                 std::string error;
                 // A failed open costs the run its analytics, not its start: the reason is logged
                 // and the game goes on.
                 if (!platform::Analytics::open(c.dataDir, sessionId(c), error)) engine::Log::warning(error);
                 return true;
               },
               [](RunContext&) { platform::Analytics::close(); }});
}

void addLinks(engine::Registry<RunModule>& modules) {
  modules.add({"links",
               [](RunContext& c, std::string&) {
                 // Read now: a bad links.json is a content error at the start, not a crash at a press.
                 platform::Links::catalog();
                 // A headless run keeps the engine's own handling of addresses, so no desktop
                 // opener is installed for it.
                 if (!c.headless) c.engine.setUrlOpener(std::make_unique<platform::XdgUrlOpener>());
                 return true;
               },
               [](RunContext& c) { c.engine.setUrlOpener(nullptr); }});
}

void addAds(engine::Registry<ExtraOption>& options, engine::Registry<RunModule>& modules) {
  options.add({"ads",
               "How readily ads load: ready, none, slow (loading times like a real network's) or paced "
               "(slow, and filled no more often than a real network fills; default: ready headless, paced "
               "in the window)",
               "", [](const std::string& v) {
                 // The module below treats any word it doesn't know as ready, so a misspelt mode
                 // has to be turned down here.
                 return v == "ready" || v == "none" || v == "slow" || v == "paced"
                            ? std::string()
                            : "\"" + v + "\" is not ready, none, slow or paced";
               }});
  modules.add({"ads",
               [](RunContext& c, std::string&) {
                 std::string mode = extra(c, "ads");
                 // With no --ads, a headless run gets ready, so ads don't hold up a script, and
                 // the window gets paced.
                 if (mode.empty()) mode = c.headless ? "ready" : "paced";
                 platform::AdPacing pacing;
                 // Paced is slow loading plus a pacing record kept in the data folder. The
                 // window's default therefore configures Slow with that file, while --ads slow
                 // configures Slow with a default-constructed pacing that is given no file.
                 if (mode == "paced") pacing = platform::AdPacing(c.dataDir + "/" + platform::AdPacing::kFile);
                 platform::AdService::configure(mode == "none"                      ? platform::AdAvailability::None
                                                : mode == "slow" || mode == "paced" ? platform::AdAvailability::Slow
                                                                                    : platform::AdAvailability::Ready,
                                                std::move(pacing));
                 return true;
               },
               {}});
}

void addNotifications(engine::Registry<ExtraOption>& options, engine::Registry<RunModule>& modules) {
  options.add({"from-notification", "Start as if opened from a notification carrying DATA", "", {}});
  modules.add({"notifications",
               [](RunContext& c, std::string&) {
                 // Headless runs set no presenter, so they don't put notifications on the desktop
                 // of the machine they run on.
                 if (!c.headless)
                   platform::LocalNotifications::setPresenter(
                       std::make_unique<platform::DesktopNotifier>(c.engine.content().absolute("icons")));
                 std::string data = extra(c, "from-notification");
                 // Set only when there is data, so an ordinary start is not taken for one from a
                 // notification.
                 if (!data.empty()) platform::LocalNotifications::setOpenedFrom(data);
                 return true;
               },
               [](RunContext&) {
                 platform::LocalNotifications::setPresenter(nullptr);
                 platform::LocalNotifications::setOpenedFrom(std::nullopt);
               }});
}

}  // namespace

// Nothing is opened or installed here: the calls only add descriptions to the global registries.
// The work happens later, in each module's start and end functions, when a RunContext exists.
// Moving a call changes the start order, and settings must stay ahead of the store.
void registerServiceModules() {
  auto& options = engine::Registry<ExtraOption>::global();
  auto& modules = engine::Registry<RunModule>::global();
  addClock(options, modules);
  addSettings(modules);
  addStore(modules);
  addAnalytics(modules);
  addLinks(modules);
  addAds(options, modules);
  addNotifications(options, modules);
}

}  // namespace app
