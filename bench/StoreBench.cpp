// Cost of the saved-progress store on a real database file in a fresh
// temporary folder: one durable setInt (its own synced commit) and one getInt.
#include <stdlib.h>

#include <filesystem>

#include "Bench.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStoreBackend.h"

namespace {

const bench::Group kStore{"store", [] {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "trekmoor-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return std::vector<bench::Figure>{};
  auto opened = platform::SqliteStoreBackend::open(dir);
  if (!opened.store) return std::vector<bench::Figure>{};
  platform::SettingsStore::install(std::move(opened.store));

  std::vector<double> sets;
  for (int i = 0; i < 1000; ++i) {
    std::string key = "UnlockedLevelWRTMode" + std::to_string(i % 40);
    sets.push_back(bench::seconds([&] { platform::SettingsStore::setInt(key, i); }) * 1e6);
  }
  // Reads are far below the clock's resolution one by one: timed in batches.
  std::vector<double> gets;
  int32_t sink = 0;
  for (int batch = 0; batch < 200; ++batch)
    gets.push_back(bench::seconds([&] {
                     for (int i = 0; i < 1000; ++i) sink += platform::SettingsStore::getInt("UnlockedLevelWRTMode7", 1);
                   }) *
                   1e6 / 1000);

  platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (sink == 42) gets.push_back(0);  // keeps the reads from being optimised away
  return std::vector<bench::Figure>{{"store_setint_us", bench::median(sets), "us"},
                                    {"store_getint_us", bench::median(gets), "us"}};
}};

}  // namespace

void bench::registerStoreBench() {
  engine::Registry<bench::Group>::global().add(kStore);
}
