// trekmoor_bench [FILTER]: runs every figure group whose name contains FILTER
// and prints one line per figure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Bench.h"

namespace bench {

Group::Group(std::string n, Measure m) : name(std::move(n)), measure(std::move(m)) { groups().push_back(this); }

std::vector<const Group*>& groups() {
  static std::vector<const Group*> all;
  return all;
}

}  // namespace bench

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--ref-steps") return bench::refSteps(std::atoi(argv[2]));
  std::string filter = argc > 1 ? argv[1] : "";
  // A group may give no figure when the machine lacks what it needs (it says
  // why); only a filter that matches no group is a mistake.
  int matched = 0;
  for (const bench::Group* g : bench::groups()) {
    if (!filter.empty() && g->name.find(filter) == std::string::npos) continue;
    ++matched;
    for (const bench::Figure& f : g->measure()) {
      std::printf("%s: %.6g %s\n", f.name.c_str(), f.value, f.unit.c_str());
      std::fflush(stdout);
    }
  }
  if (matched == 0) {
    std::fprintf(stderr, "no figure matches \"%s\"; groups:", filter.c_str());
    for (const bench::Group* g : bench::groups()) std::fprintf(stderr, " %s", g->name.c_str());
    std::fprintf(stderr, "\n");
    return 1;
  }
  return 0;
}
