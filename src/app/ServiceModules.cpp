// The run modules and options of the platform services: calendar clock,
// saved progress, analytics, outside addresses, ads and notifications. Each
// is set up after the engine exists and before the first scene, in order,
// and put back to its plain in-memory form when the run ends.
#include <filesystem>

#include "app/RunModules.h"
#include "engine/core/Engine.h"
#include "platform/clock/ManualWallClock.h"
#include "platform/clock/SystemWallClock.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStoreBackend.h"

namespace app {

namespace {

std::string extra(const RunContext& c, const std::string& name) {
  auto it = c.options.extra.find(name);
  return it == c.options.extra.end() ? std::string() : it->second;
}

const bool kClock = [] {
  ExtraOptions::add({"clock", "Start the calendar clock at this local time, YYYY-MM-DDTHH:MM "
                              "(headless runs start at 2026-12-23T10:00; the window uses the computer's clock)",
                     "", [](const std::string& v) {
                       return platform::WallClock::parse(v) ? std::string()
                                                            : "\"" + v + "\" is not a time of the form 2026-12-23T10:00";
                     }});
  RunModules::add({"clock", 10,
                   [](RunContext& c, std::string&) {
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
  return true;
}();

const bool kStore = [] {
  RunModules::add({"store", 20,
                   [](RunContext& c, std::string& error) {
                     platform::SqliteStoreBackend::Opening opened = platform::SqliteStoreBackend::open(c.dataDir);
                     if (!opened.store) {
                       error = opened.error;
                       return false;
                     }
                     if (!opened.notice.empty()) {
                       c.notify(opened.notice);
                       namespace fs = std::filesystem;
                       c.engine.transcript().record(
                           "store-reset", {{"file", fs::path(opened.store->path()).filename().string()},
                                           {"movedTo", fs::path(opened.setAside).filename().string()}});
                     }
                     platform::SettingsStore::install(std::move(opened.store));
                     return true;
                   },
                   [](RunContext&) {
                     platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
                   }});
  return true;
}();

}  // namespace

}  // namespace app
