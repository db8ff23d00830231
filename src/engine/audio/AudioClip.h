#pragma once
// A sound clip: its length (all the headless backend needs) and its file,
// with the load state that unloadAudioData() changes.
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/scene/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kKind = "sound";
  AudioClip(std::string name, double length, std::string file) : Asset(std::move(name)), length_(length), file_(std::move(file)) {}
  // The asset of a manifest entry; nullptr with `error` when it is bad.
  static std::unique_ptr<Asset> fromEntry(const std::string& name, const Value& entry, std::string& error);
  const char* kind() const override { return kKind; }

  double length() const { return length_; }
  const std::string& file() const { return file_; }  // relative to the content root; may be empty
  bool loaded() const { return loaded_; }
  void loadAudioData() { loaded_ = true; }
  // Frees the sample data; voices playing it stop. Playing it again reloads.
  void unloadAudioData();

 private:
  double length_;
  std::string file_;
  bool loaded_ = true;
};

}  // namespace engine
