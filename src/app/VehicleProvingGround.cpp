#include "app/VehicleProvingGround.h"

#include <ostream>

#include "engine/runtime/Engine.h"
#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "game/garage/GarageCatalog.h"
#include "platform/drive/DriveVehicle.h"

namespace app {

namespace {

constexpr const char* kPack = "testcourse";
constexpr const char* kScene = "Proving";
constexpr int kSettleSteps = 50;  // on its springs before the run

double rounded(float v, double unit) {
  return std::round(static_cast<double>(v) / unit) * unit;
}

}  // namespace

std::vector<MeasuredVehicle> VehicleProvingGround::measureGarage(const std::string& contentDir) {
  std::vector<MeasuredVehicle> out;
  engine::ContentLibrary content(contentDir);
  game::GarageCatalog catalog = game::GarageCatalog::read(content);
  for (const game::GarageVehicle& g : catalog.vehicles) {
    const engine::Value& prefab = content.file(content.prefabFile(g.prefab));
    const engine::Value* name = prefab.find("name");
    std::string objectName = name && name->isString() ? name->asString() : g.prefab;
    engine::Engine e({contentDir, kPack, 1});
    e.start(kScene);
    engine::GameObject* o = e.activeScene()->find(objectName);
    auto* v = o ? o->getComponent<platform::DriveVehicle>() : nullptr;
    if (!v)
      throw engine::ContentError{std::string("scenes/testcourse/") + kScene + ".json: no vehicle \"" + objectName +
                                 "\" (prefab " + g.prefab + ") on the proving ground"};
    o->setActive(true);
    auto step = [&e] { e.frame(engine::Time::fixedDeltaTime()); };
    for (int i = 0; i < kSettleSteps; ++i) step();
    out.push_back({g.prefab, platform::VehicleTrial::run(*v, step)});
  }
  return out;
}

void VehicleProvingGround::write(const std::vector<MeasuredVehicle>& measured, std::ostream& out) {
  engine::Value::Array list;
  for (const MeasuredVehicle& m : measured) {
    const platform::VehicleFigures& f = m.figures;
    list.push_back(engine::Value::Object{{"prefab", m.prefab},
                                         {"zeroTo100", rounded(f.zeroTo100, 0.01)},
                                         {"topKmh", rounded(f.topKmh, 0.1)},
                                         {"brake100", rounded(f.brake100, 0.1)},
                                         {"peakPowerKw", rounded(f.peakPowerKw, 0.1)},
                                         {"massKg", rounded(f.massKg, 1)},
                                         {"grip", rounded(f.grip, 0.01)},
                                         {"trackMetres", rounded(f.trackMetres, 0.01)},
                                         {"heightMetres", rounded(f.heightMetres, 0.01)}});
  }
  engine::Value root = engine::Value::Object{
      {"about", "Measured on the test course's proving ground by trekmoor --measure-vehicles; do not edit by hand"},
      {"vehicles", list}};
  out << root.toJson() << '\n';
}

}  // namespace app
