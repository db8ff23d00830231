#include "support/Probe.h"

namespace testing_support {
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
}  // namespace testing_support

TREKMOOR_REGISTER(testing_support::Probe, "Probe", t) {
  t.field("label", &testing_support::Probe::label);
  t.field("count", &testing_support::Probe::count);
  t.field("partner", &testing_support::Probe::partner);
  t.field("others", &testing_support::Probe::others);
  t.field("peers", &testing_support::Probe::peers);
  t.handler("Ping", &testing_support::Probe::Ping);
  t.handler("PingN", &testing_support::Probe::PingN);
}
