#pragma once
// The UI's fonts: DejaVu Sans and Sans Bold at three sizes in one atlas
// (Dear ImGui's own small font where a file is missing), read back from the
// render cache when an earlier start built the same. Building the atlas is
// CPU work only, so it runs on a thread of its own from start() while the
// window and the GL driver open; the painter waits for it when it starts.
#include <memory>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class UiFonts {
 public:
  // Set the render cache's folder first: the thread reads and writes it.
  static std::unique_ptr<UiFonts> start();
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  // The built atlas (its pixels still in it), once the thread is done.
  ImFontAtlas& atlas();
  // The smallest face that draws `px` pixels without scaling up by more
  // than a little; the largest beyond it.
  ImFont* font(bool bold, float px);

 private:
  struct Impl;
  explicit UiFonts(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
