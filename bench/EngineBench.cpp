// Cost of the engine's frame itself: an empty scene's headless frame.
#include "Bench.h"
#include "engine/runtime/Engine.h"

namespace {

const bench::Group kEngine{"engine", [] {
  engine::Engine e({TREKMOOR_CONTENT_DIR, "main", 1});
  e.start(0);
  std::vector<double> samples;
  for (int i = 0; i < 2000; ++i) samples.push_back(bench::seconds([&] { e.frame(1.0 / 60); }) * 1e6);
  return std::vector<bench::Figure>{{"menu_frame_us", bench::median(samples), "us"}};
}};

}  // namespace

void bench::registerEngineBench() {
  engine::Registry<bench::Group>::global().add(kEngine);
}
