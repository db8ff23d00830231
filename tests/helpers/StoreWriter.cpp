// The child of the store's kill test: opens the store of a data folder and
// sets keys in a loop, printing "N" on standard output once set N has
// returned (set N writes value N under key "k" + N % 40, an integer for even
// N and the text "vN" for odd N). It runs until it is killed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/SqliteStoreBackend.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR FIRST\n", argv[0]);
    return 2;
  }
  auto opened = platform::SqliteStoreBackend::open(argv[1]);
  if (!opened.store) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  for (long n = std::atol(argv[2]);; ++n) {
    std::string key = std::string("k").append(std::to_string(n % 40)), error;
    platform::StoredValue value = n % 2 ? platform::StoredValue(std::string("v").append(std::to_string(n)))
                                        : platform::StoredValue(static_cast<int32_t>(n));
    if (!opened.store->put(key, value, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%ld\n", n);
    std::fflush(stdout);
  }
}
