// The libFuzzer entry of one target (TREKMOOR_FUZZ_TARGET); built by clang
// with -fsanitize=fuzzer, run by fuzz/run.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzTargets.h"

namespace {

std::string& scratch() {
  static std::string path;
  return path;
}

std::unique_ptr<fuzz::FuzzTargets>& targets() {
  static std::unique_ptr<fuzz::FuzzTargets> t;
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "trekmoor-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  scratch() = pattern;
  targets() = std::make_unique<fuzz::FuzzTargets>(TREKMOOR_CONTENT_DIR, TREKMOOR_TESTS_DIR, pattern);
  std::atexit([] {
    targets().reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  targets()->run(TREKMOOR_FUZZ_TARGET, std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
