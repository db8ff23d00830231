// trekmoor_bench [FILTER]: runs every figure group whose name contains FILTER
// and prints one line per figure.
#include <cstdio>
#include <string>

#include "Bench.h"
#include "Workload.h"
#include "app/AppModules.h"

int main(int argc, char** argv) {
  app::registerAll();
  bench::workload::registerWorkload();
  bench::registerDrivingBench();
  bench::registerEngineBench();
  bench::registerLevelBench();
  bench::registerStoreBench();
  bench::registerTrucksBench();
  bench::registerVehiclesBench();
  bench::registerWindowBench();
  std::string filter = argc > 1 ? argv[1] : "";
  // A group may give no figure when the machine lacks what it needs (it says
  // why); only a filter that matches no group is a mistake.
  int matched = 0;
  for (const bench::Group& g : engine::Registry<bench::Group>::global()) {
    if (!filter.empty() && g.name.find(filter) == std::string::npos) continue;
    ++matched;
    for (const bench::Figure& f : g.measure()) {
      std::printf("%s: %.6g %s\n", f.name.c_str(), f.value, f.unit.c_str());
      std::fflush(stdout);
    }
  }
  if (matched == 0) {
    std::fprintf(stderr, "no figure matches \"%s\"; groups:", filter.c_str());
    for (const bench::Group& g : engine::Registry<bench::Group>::global()) std::fprintf(stderr, " %s", g.name.c_str());
    std::fprintf(stderr, "\n");
    return 1;
  }
  return 0;
}
