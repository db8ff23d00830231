/*
 * Stores rendered bytes on disk under the hash of the recipe text and reads them back only when
 * the stored recipe is the same. A file is the 8-byte mark, the recipe size, the data size, the
 * recipe and then the data; read() and write() must agree on that layout. Both do nothing while
 * the folder is empty, and a failure shows up as a plain miss.
 */
#include "engine/core/RenderCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Old files are told apart by this mark alone, so a change of layout needs a new one.
constexpr char kMagic[8] = {'T', 'R', 'K', 'C', 'A', 'C', 'H', '1'};

std::string& folderText() {
  static std::string folder;
  return folder;
}

// 64-bit FNV-1a: names the file; the recipe inside settles any clash.
uint64_t hashOf(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

fs::path fileFor(const std::string& kind, const std::string& recipe) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hashOf(recipe)));
  return fs::path(folderText()) / kind / name;
}

// Writes the lowest byte first whatever the machine's own order: 300 becomes 2c 01 and six zero
// bytes.
void putSize(std::string& out, uint64_t n) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

uint64_t getSize(const char* p) {
  uint64_t n = 0;
  // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and fill the
  // higher bytes with ones.
  for (int i = 0; i < 8; ++i) n |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return n;
}

}  // namespace

void RenderCache::setFolder(const std::string& folder) { folderText() = folder; }
const std::string& RenderCache::folder() { return folderText(); }

std::optional<std::vector<uint8_t>> RenderCache::read(const std::string& kind, const std::string& recipe) {
  if (folderText().empty()) return std::nullopt;
  std::ifstream in(fileFor(kind, recipe), std::ios::binary);
  if (!in) return std::nullopt;
  char head[24];
  if (!in.read(head, sizeof head) || std::memcmp(head, kMagic, 8) != 0) return std::nullopt;
  uint64_t recipeSize = getSize(head + 8), size = getSize(head + 16);
  // Two recipes with the same hash share a file name; the size is compared first, so the text is
  // read only when it can match.
  if (recipeSize != recipe.size()) return std::nullopt;
  std::string kept(recipeSize, '\0');
  if (!in.read(kept.data(), static_cast<std::streamsize>(recipeSize)) || kept != recipe) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than it says: not ours
  return bytes;
}

void RenderCache::write(const std::string& kind, const std::string& recipe, const std::vector<uint8_t>& bytes) {
  if (folderText().empty()) return;
  fs::path file = fileFor(kind, recipe);
  std::error_code ec;
  // With the error code this does not throw; if the folder cannot be made, opening the file below
  // fails and is caught there.
  fs::create_directories(file.parent_path(), ec);
  // Written aside and renamed into place, so a reader never sees half a file.
  static std::atomic<unsigned> serial{0};
  fs::path part = file;
  // The process id keeps two running programs apart and the serial keeps threads apart. The part
  // file lies beside its target, so the rename stays within one folder.
  part += "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    std::string head(kMagic, sizeof kMagic);
    putSize(head, recipe.size());
    putSize(head, bytes.size());
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.write(recipe.data(), static_cast<std::streamsize>(recipe.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream remembers a failed opening or any failed write, so one check covers them all. The
    // block's end closes the file before the rename.
    if (!out) {
      out.close();
      fs::remove(part, ec);
      return;
    }
  }
  fs::rename(part, file, ec);
  if (ec) fs::remove(part, ec);
}

}  // namespace engine
