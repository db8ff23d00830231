/*
 * Searches back from the newest draw for one to join; joining widens that draw's reach, so later
 * commands are tested against all it holds.
 */
#include "engine/runtime/UiBatches.h"

#include <algorithm>

namespace engine {

void UiBatches::add(const Key& key, const Box& reach, Span indices) {
  for (size_t i = draws_.size(); i-- > 0;) {
    Draw& d = draws_[i];
    if (d.key == key) {
      d.reach = {std::min(d.reach.x0, reach.x0), std::min(d.reach.y0, reach.y0), std::max(d.reach.x1, reach.x1),
                 std::max(d.reach.y1, reach.y1)};
      // Runs that meet become one: {0, 6} then {6, 6} gives {0, 12}.
      if (!d.spans.empty() && d.spans.back().offset + d.spans.back().count == indices.offset)
        d.spans.back().count += indices.count;
      else
        d.spans.push_back(indices);
      return;
    }
    if (d.reach.touches(reach)) break;  // it must stay drawn before this one
  }
  draws_.push_back({key, reach, {indices}});
}

}  // namespace engine
