/*
 * Hands out two process-wide lists, each built on first use, by reference.
 */
#include "app/RunModules.h"

namespace app {

std::vector<RunModule>& RunModules::all() {
  static std::vector<RunModule> modules;
  return modules;
}

std::vector<ExtraOption>& ExtraOptions::all() {
  static std::vector<ExtraOption> options;
  return options;
}

}  // namespace app
