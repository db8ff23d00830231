/*
 * Registers the switch for debug markers, so scene data can set it.
 */
#include "engine/render/GizmoSource.h"

TREKMOOR_REGISTER(engine::GizmoSource, "GizmoSource", t) {
  t.FIELD(showGizmos);
}
