#include "engine/render/GizmoSource.h"

TREKMOOR_REGISTER(engine::GizmoSource, "GizmoSource", t) {
  t.field("showGizmos", &engine::GizmoSource::showGizmos);
}
