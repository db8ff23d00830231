// The unit tests' main: every layer registers what it has, as the game's
// main does, and then the tests run.
#include <gtest/gtest.h>

#include "app/AppModules.h"
#include "support/Probe.h"
#include "support/ServiceScreen.h"
#include "support/TestTypes.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  app::registerAll();
  testing_support::registerTestTypes<testing_support::Probe, testing_support::ServiceScreen>();
  return RUN_ALL_TESTS();
}
