// The libFuzzer entry of one target (TREKMOOR_FUZZ_TARGET); built by clang
// with -fsanitize=fuzzer, run by fuzz/run.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzTargets.h"
#include "app/AppModules.h"
#include "platform/os/ScratchFolder.h"

namespace {

// Made in the fuzzer's start-up, gone at its exit; a worker killed midway
// leaves its folder for the next to sweep.
std::unique_ptr<platform::ScratchFolder>& scratch() {
  static std::unique_ptr<platform::ScratchFolder> folder;
  return folder;
}

std::unique_ptr<fuzz::FuzzTargets>& targets() {
  static std::unique_ptr<fuzz::FuzzTargets> t;
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::registerAll();
  scratch() = std::make_unique<platform::ScratchFolder>("trekmoor-fuzz");
  if (scratch()->path().empty()) std::abort();
  targets() = std::make_unique<fuzz::FuzzTargets>(TREKMOOR_CONTENT_DIR, TREKMOOR_TESTS_DIR, scratch()->path());
  std::atexit([] {
    targets().reset();
    scratch().reset();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  targets()->run(TREKMOOR_FUZZ_TARGET, std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
