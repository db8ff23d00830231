#pragma once
// The benchmark harness: each figure group is one function that measures
// and returns its figures, listed in engine::Registry<bench::Group> by its
// file's register function; ./bench/run prints "NAME: VALUE UNIT".
//
//   const bench::Group kStore{"store", [] {
//     return std::vector<bench::Figure>{{"store_setint_us", median, "us"}};
//   }};
//   void bench::registerStoreBench() { engine::Registry<bench::Group>::global().add(kStore); }
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace bench {

struct Figure {
  std::string name;
  double value;
  std::string unit;
};

struct Group {
  using Measure = std::function<std::vector<Figure>()>;
  std::string name;
  Measure measure;
};

// Each file's groups, in the order the main lists them.
void registerDrivingBench();
void registerEngineBench();
void registerLevelBench();
void registerStoreBench();
void registerTrucksBench();
void registerVehiclesBench();
void registerWindowBench();

// Wall-clock seconds of a callable.
template <class F>
double seconds(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())));
  return v[i];
}

}  // namespace bench
