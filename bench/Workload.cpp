// The workload's trigger ring as engine content: {"generate": "workload-triggers"}
// gives an object "Triggers" whose children T0..T49 are its 6 x 4 x 6 m boxes.
#include "Workload.h"

#include "WorkloadDriver.h"
#include "engine/scene/SceneBuilder.h"

namespace bench::workload {

engine::Value triggerRing(const engine::Value&, engine::ContentLibrary&) {
  engine::Value::Array children;
  for (int k = 0; k < kTriggers; ++k) {
    engine::Vec3 c = triggerCentre(k);
    engine::Value::Object box{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", engine::Value::Array{6, 4, 6}}};
    std::string name = "T";
    name += std::to_string(k);
    children.push_back(engine::Value::Object{
        {"name", name}, {"position", engine::Value::Array{c.x, c.y, c.z}}, {"components", engine::Value::Array{box}}});
  }
  return engine::Value(engine::Value::Object{{"name", "Triggers"}, {"children", std::move(children)}});
}

void registerWorkload() {
  engine::Registry<engine::SceneGenerator>::global().add({"workload-triggers", triggerRing});
  engine::TypeRegistry::instance().add<WorkloadDriver>();
}

}  // namespace bench::workload
