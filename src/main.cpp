/*
 * Registers everything first, then returns the app's result as the exit code.
 */
#include "app/App.h"
#include "app/AppModules.h"

int main(int argc, char** argv) {
  app::registerAll();
  return app::main(argc, argv);
}
