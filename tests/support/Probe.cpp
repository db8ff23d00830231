/*
 * Holds the one journal that probes write to and registers the probe's fields and handlers under
 * the names scene content uses.
 */
#include "support/Probe.h"

namespace testing_support {
std::vector<std::string>& journal() {
  // Created on first use and kept until the process ends, so notes written while an engine is torn
  // down still have a place.
  static std::vector<std::string> j;
  return j;
}
}  // namespace testing_support

TREKMOOR_REGISTER(testing_support::Probe, "Probe", t) {
  t.FIELD(label);
  t.FIELD(count);
  t.FIELD(partner);
  t.FIELD(others);
  t.FIELD(peers);
  t.handler("Ping", &testing_support::Probe::Ping);
  t.handler("PingN", &testing_support::Probe::PingN);
}
