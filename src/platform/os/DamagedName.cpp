/*
 * Picks a free name beside a damaged file; it only looks, and the caller does the renaming.
 */
#include "platform/os/DamagedName.h"

#include <filesystem>

#include "platform/clock/WallClock.h"

namespace platform {

std::string damagedName(const std::string& path, std::initializer_list<const char*> companions) {
  namespace fs = std::filesystem;
  std::string base = path + ".damaged-" + WallClock::fileStamp(WallClock::current().now());
  std::error_code ec;
  auto taken = [&](const std::string& name) {
    if (fs::exists(name, ec)) return true;
    for (const char* c : companions)
      if (fs::exists(name + c, ec)) return true;
    return false;
  };
  std::string aside = base;
  // With base "s.damaged-T" and "s.damaged-T-2" both taken, the loop ends at "s.damaged-T-3". Each
  // candidate is tested together with its companions.
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

}  // namespace platform
