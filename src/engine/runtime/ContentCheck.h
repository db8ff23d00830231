#pragma once
// A check of content that is not a scene (Registry<ContentCheck>), added by
// the code that owns the content. --check-content runs each on an engine of
// the content's first pack, after the scenes; each fault names its file.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct ContentCheck {
  std::string name;
  std::function<std::vector<std::string>(Engine&)> check;
};

}  // namespace engine
