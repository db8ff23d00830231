#pragma once
// Base of shared content loaded by name (sprites, sound clips). Assets live in
// the engine's asset library for the whole process; components point at them.
#include <string>

namespace engine {

class Asset {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  const std::string& name() const { return name_; }
  virtual const char* kind() const = 0;

 private:
  std::string name_;
};

}  // namespace engine
