// A gameplay scene: how long its load takes, from the request to its first
// frame, and what one headless frame costs while the autopilot drives its
// first level. The scene is the stunt mode's, the busiest: thirty levels and
// every garage vehicle; beside it the same scene with one level, the same
// level with 1600 scenery props, and the frame of the level's win with the
// game's own database store. See README.md for what each figure means.
#include <cstdio>
#include <filesystem>

#include "Bench.h"
#include "ContentVariant.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStoreBackend.h"

namespace {

constexpr const char* kScene = "newmode";
constexpr int32_t kMode = 3;

struct Where {
  std::string root = TREKMOOR_CONTENT_DIR;
  std::string pack = "main";
  std::string scene = kScene;
};

// From the menu: the load request, the frame that ends with the switch, and
// the new scene's first frame.
double loadMs(const Where& w) {
  engine::Engine e({w.root, w.pack, 1});
  e.start(0);
  e.frame(1.0 / 60);
  return bench::seconds([&] {
           e.scenes().load(w.scene);
           while (!e.activeScene() || e.activeScene()->name() != w.scene) e.frame(1.0 / 60);
           e.frame(1.0 / 60);
         }) *
         1e3;
}

std::vector<double> drivingFrames(const Where& w) {
  engine::Engine e({w.root, w.pack, 1});
  e.start(w.scene);
  for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
  platform::DriveVehicle::player(*e.activeScene())->gameObject().addComponent<platform::Autopilot>();
  for (int i = 0; i < 120; ++i) e.frame(1.0 / 60);  // under way
  std::vector<double> samples;
  for (int i = 0; i < 1500; ++i) samples.push_back(bench::seconds([&] { e.frame(1.0 / 60); }) * 1e6);
  return samples;
}

// The frame in which the autopilot wins level 0, with the database store of
// a fresh data folder, written as the game writes it (`writes`); 0 when the
// level is not won.
double winFrameMs(platform::SettingsStore::Writes writes) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "trekmoor-bench-store-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 0;
  double won = 0;
  {
    auto opened = platform::SqliteStoreBackend::open(dir);
    if (!opened.store) {
      std::fprintf(stderr, "level: %s\n", opened.error.c_str());
      return 0;
    }
    platform::SettingsStore::install(std::move(opened.store), writes);
    game::PlayerPrefsHandler::setSelectedModeNumber(kMode);
    engine::Engine e({TREKMOOR_CONTENT_DIR, "main", 1});
    bool win = false;
    e.transcript().addListener([&](const engine::TranscriptEvent& ev) {
      if (ev.type == "analytics" && ev.text("name").rfind("GameComplete", 0) == 0) win = true;
    });
    e.start(kScene);
    for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
    platform::DriveVehicle::player(*e.activeScene())->gameObject().addComponent<platform::Autopilot>();
    while (!win && e.clock().gameTime() < 300) {
      double ms = bench::seconds([&] {
                    e.frame(1.0 / 60);
                    platform::SettingsStore::poll();  // as the game's frame ends
                  }) *
                  1e3;
      if (win) won = ms;
    }
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (won == 0) std::fprintf(stderr, "level: the autopilot did not win level 0\n");
  return won;
}

void addVariants(bench::ContentVariant& c) {
    auto levels = [](engine::Value& scene) -> engine::Value::Array& {
      for (engine::Value& o : scene.find("objects")->asArray())
        if (const engine::Value* n = o.find("name"); n && n->asString() == "Levels") return o.find("children")->asArray();
      throw std::runtime_error("no Levels in the scene");
    };
    c.addScene("OneLevel", "scenes/main/newmode.json", [&](engine::Value& scene) { levels(scene).resize(1); });
    c.addScene("Scenery1600", "scenes/main/newmode.json", [&](engine::Value& scene) {
      levels(scene).front().find("scenery")->set("count", 1600);
    });
}

bench::ContentVariant& variants() {
  static bench::ContentVariant v;
  static const bool added = (addVariants(v), true);
  (void)added;
  return v;
}

const bench::Group kLevel{
    "level", [] {
      platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
      game::PlayerPrefsHandler::setSelectedModeNumber(kMode);
      Where main, one{variants().root(), "bench", "OneLevel"}, scenery{variants().root(), "bench", "Scenery1600"},
          direct{variants().root(), "bench", kScene};
      double load = 1e9, frame = 1e9, newmode = 1e9, oneLevel = 1e9, props = 1e9;
      for (int run = 0; run < 3; ++run) {
        load = std::min(load, loadMs(main));
        frame = std::min(frame, bench::median(drivingFrames(main)));
        newmode = std::min(newmode, loadMs(direct));
        oneLevel = std::min(oneLevel, loadMs(one));
        props = std::min(props, bench::median(drivingFrames(scenery)));
      }
      double win = 1e9, winAtOnce = 1e9;
      for (int run = 0; run < 3; ++run) {
        win = std::min(win, winFrameMs(platform::SettingsStore::Writes::Queued));
        winAtOnce = std::min(winAtOnce, winFrameMs(platform::SettingsStore::Writes::AtOnce));
      }
      platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
      std::fprintf(stderr, "level: one-level scene load %.3g ms; win frame with every write synced at once %.3g ms\n",
                   oneLevel, winAtOnce);
      return std::vector<bench::Figure>{{"scene_load_ms", load, "ms"},
                                        {"level_frame_us", frame, "us"},
                                        {"newmode_load_ms", newmode, "ms"},
                                        {"one_level_load_ms", oneLevel, "ms"},
                                        {"scenery_1600_frame_us", props, "us"},
                                        {"win_frame_ms", win, "ms"}};
    }};

}  // namespace

void bench::registerLevelBench() {
  engine::Registry<bench::Group>::global().add(kLevel);
}
