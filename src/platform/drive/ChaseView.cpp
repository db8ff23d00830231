/*
 * Registers the framing fields and turns the pitch into a look-at height.
 */
#include "platform/drive/ChaseView.h"

#include <cmath>

TREKMOOR_REGISTER(platform::ChaseView, "ChaseView", t) {
  t.field("distance", &platform::ChaseView::distance);
  t.field("height", &platform::ChaseView::height);
  t.field("pitch", &platform::ChaseView::pitch);
}

namespace platform {

// The defaults give 2.5 - 6 * tan(10°), about 1.44 metres.
float ChaseView::lookHeight() const { return height - distance * std::tan(pitch * engine::kDegToRad); }

}  // namespace platform
