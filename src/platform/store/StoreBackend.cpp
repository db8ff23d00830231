/*
 * Default commit: passes each change to put or erase in order, stopping at the first failure.
 */
#include "platform/store/StoreBackend.h"

namespace platform {

bool StoreBackend::commit(const std::vector<StoreChange>& changes, std::string& error) {
  for (const StoreChange& c : changes)
    if (!(c.value ? put(c.key, *c.value, error) : erase(c.key, error))) return false;
  return true;
}

}  // namespace platform
