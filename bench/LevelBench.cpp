// A gameplay scene: how long its load takes, from the request to its first
// frame, and what one headless frame costs while the autopilot drives its
// first level. The scene is the stunt mode's, the busiest: thirty levels and
// every garage vehicle. See README.md for what each figure means.
#include "Bench.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/store/SettingsStore.h"

namespace {

constexpr const char* kScene = "newmode";
constexpr int32_t kMode = 3;

// From the menu: the load request, the frame that ends with the switch, and
// the new scene's first frame.
double loadMs() {
  engine::Engine e({TREKMOOR_CONTENT_DIR, "main", 1});
  e.start(0);
  e.frame(1.0 / 60);
  return bench::seconds([&] {
           e.scenes().load(kScene);
           while (!e.activeScene() || e.activeScene()->name() != kScene) e.frame(1.0 / 60);
           e.frame(1.0 / 60);
         }) *
         1e3;
}

std::vector<double> drivingFrames() {
  engine::Engine e({TREKMOOR_CONTENT_DIR, "main", 1});
  e.start(kScene);
  for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
  platform::DriveVehicle::player(*e.activeScene())->gameObject().addComponent<platform::Autopilot>();
  for (int i = 0; i < 120; ++i) e.frame(1.0 / 60);  // under way
  std::vector<double> samples;
  for (int i = 0; i < 1500; ++i) samples.push_back(bench::seconds([&] { e.frame(1.0 / 60); }) * 1e6);
  return samples;
}

const bench::Group kLevel{
    "level", [] {
      platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
      game::PlayerPrefsHandler::setSelectedModeNumber(kMode);
      double load = 1e9, frame = 1e9;
      for (int run = 0; run < 3; ++run) {
        load = std::min(load, loadMs());
        frame = std::min(frame, bench::median(drivingFrames()));
      }
      return std::vector<bench::Figure>{{"scene_load_ms", load, "ms"}, {"level_frame_us", frame, "us"}};
    }};

}  // namespace

void bench::registerLevelBench() {
  engine::Registry<bench::Group>::global().add(kLevel);
}
