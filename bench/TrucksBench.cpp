// The truck screens' gameplay scene: how long it takes to build (ten levels of
// generated ground and their volumes) and how fast the autopilot plays its
// busiest level, the tenth (six speed breakers, cargo, the longest road).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Bench.h"
#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/legacy/GamePlayScript.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/store/SettingsStore.h"

namespace {

constexpr int32_t kBusiestLevel = 10;

const bench::Group kTrucks{
    "trucks", [] {
      std::vector<double> loads;
      double factor = 0;
      for (int run = 0; run < 3; ++run) {
        platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
        platform::SettingsStore::setInt("Level_No", kBusiestLevel);
        engine::Engine e({TREKMOOR_CONTENT_DIR, "trucks", 1});
        loads.push_back(bench::seconds([&] {
          e.start("GamePlay");
          e.frame(1.0 / 60);
        }));
        engine::Scene& scene = *e.activeScene();
        // The objective comes up after 2 s; driving starts at its OK.
        auto* screen = scene.findObjectOfType<game::GamePlayScript>();
        while (!screen->ObjectivePanal->activeSelf()) e.frame(1.0 / 60);
        screen->Ok_btn();
        platform::DriveVehicle::player(scene)->getComponent<platform::Autopilot>()->setEnabled(true);
        auto won = [&] { return platform::SettingsStore::getInt("score") > 0; };
        double start = e.clock().gameTime();
        double wall = bench::seconds([&] {
          while (!won() && e.clock().gameTime() - start < 300) e.frame(1.0 / 60);
        });
        if (!won()) std::fprintf(stderr, "trucks: the autopilot did not park on level 10\n");
        factor = std::max(factor, (e.clock().gameTime() - start) / wall);
      }
      return std::vector<bench::Figure>{
          {"trucks_scene_load_ms", *std::min_element(loads.begin(), loads.end()) * 1000, "ms"},
          {"trucks_realtime_factor", factor, "x"},
      };
    }};

}  // namespace

void bench::registerTrucksBench() {
  engine::Registry<bench::Group>::global().add(kTrucks);
}
