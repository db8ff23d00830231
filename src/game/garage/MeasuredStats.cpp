/*
 * Turns measured vehicle figures into bar fills in two steps. `read` picks out one entry for each
 * garage vehicle and rejects values the later arithmetic cannot use; `fills` then takes one column
 * of figures at a time, scales it over the whole list and puts the four results back together per
 * vehicle. Both keep the catalogue's order, so index i means the same vehicle throughout. Since
 * scaling is relative, adding or removing one vehicle can change the bars of the others.
 */
#include "game/garage/MeasuredStats.h"

#include <algorithm>
#include <functional>

#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"
#include "game/garage/GarageCatalog.h"

namespace game {

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw engine::ContentError{std::string(MeasuredStats::kFile) + ": " + where + ": " + what};
}

float number(const engine::Value& entry, const char* key, const std::string& where) {
  const engine::Value* v = entry.find(key);
  if (!v || !v->isNumber()) fail(where + "." + key, "expected a number");
  return static_cast<float>(v->asNumber());
}

// Each vehicle's figure, scaled so the best of the list is 1 and the worst kLeast.
std::vector<float> scaled(const std::vector<float>& values) {
  // Figures of 100, 150 and 200 become 0.15, 0.575 and 1. When all are equal the span is 0, so
  // each gets 1 instead of a division by zero. For an empty list both iterators are the end, and
  // the loop never reads them.
  auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  std::vector<float> out;
  for (float v : values)
    out.push_back(*hi > *lo ? MeasuredStats::kLeast + (1 - MeasuredStats::kLeast) * (v - *lo) / (*hi - *lo) : 1);
  return out;
}

}  // namespace

std::vector<platform::VehicleFigures> MeasuredStats::read(engine::ContentLibrary& content,
                                                          const GarageCatalog& catalog) {
  if (!content.exists(kFile)) fail("", "missing; write it with trekmoor --measure-vehicles content/" + std::string(kFile));
  const engine::Value& root = content.file(kFile);
  const engine::Value* list = root.isObject() ? root.find("vehicles") : nullptr;
  if (!list || !list->isArray()) fail("vehicles", "expected a list");
  std::vector<platform::VehicleFigures> out;
  // Entries are matched by prefab, so the figures file may be in another order or hold extra
  // vehicles. If a prefab occurs twice, the later entry is used.
  for (const GarageVehicle& g : catalog.vehicles) {
    const engine::Value* entry = nullptr;
    for (const engine::Value& e : list->asArray())
      if (const engine::Value* p = e.isObject() ? e.find("prefab") : nullptr; p && p->isString() && p->asString() == g.prefab)
        entry = &e;
    if (!entry) fail("vehicles", "no figures of " + g.prefab + " (measure again after changing the garage)");
    std::string where = "vehicles[" + g.prefab + "]";
    platform::VehicleFigures f;
    f.zeroTo100 = number(*entry, "zeroTo100", where);
    f.topKmh = number(*entry, "topKmh", where);
    f.brake100 = number(*entry, "brake100", where);
    f.peakPowerKw = number(*entry, "peakPowerKw", where);
    f.massKg = number(*entry, "massKg", where);
    f.grip = number(*entry, "grip", where);
    f.trackMetres = number(*entry, "trackMetres", where);
    f.heightMetres = number(*entry, "heightMetres", where);
    // `fills` divides by this time, so 0 must not get through. Writing the test as `!(x > 0)`
    // makes NaN fail too.
    if (!(f.zeroTo100 > 0)) fail(where + ".zeroTo100", "every garage vehicle must reach 100 km/h");
    if (!(f.massKg > 0) || !(f.heightMetres > 0)) fail(where, "mass and height must be above 0");
    out.push_back(f);
  }
  return out;
}

std::vector<StatFills> MeasuredStats::fills(const std::vector<platform::VehicleFigures>& figures) {
  auto column = [&](const std::function<float(const platform::VehicleFigures&)>& of) {
    std::vector<float> values;
    for (const auto& f : figures) values.push_back(of(f));
    return scaled(values);
  };
  auto speed = column([](const auto& f) { return f.topKmh; });
  auto power = column([](const auto& f) { return f.powerToWeight(); });
  // The inverse makes a shorter time the larger figure. Times of 5, 8 and 10 seconds give 0.2,
  // 0.125 and 0.1, and so fills of 1, 0.3625 and 0.15: the bar is proportional in the inverse, not
  // in seconds.
  auto acceleration = column([](const auto& f) { return 1 / f.zeroTo100; });
  auto stability = column([](const auto& f) { return f.stability(); });
  std::vector<StatFills> out;
  // The values are placed by position, so their order must match the fields of `StatFills`.
  for (size_t i = 0; i < figures.size(); ++i) out.push_back({speed[i], power[i], acceleration[i], stability[i]});
  return out;
}

}  // namespace game
