/*
 * Turns a described entry into a clip, refusing bad lengths and recipes, and on unload has the
 * current audio system stop it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Current.h"

namespace engine {

std::unique_ptr<Asset> AudioClip::fromEntry(const std::string& name, const Value& entry, std::string& error) {
  const Value* length = entry.find("length");
  // Headless voices are timed by this alone, so 0 is refused too.
  if (!length || !length->isNumber() || length->asNumber() <= 0) {
    error = "needs a positive \"length\" in seconds";
    return nullptr;
  }
  const Value* file = entry.find("file");
  if (const Value* synth = entry.find("synth")) {  // read now, so a bad recipe is reported when a scene names it
    // Parsed only for its verdict and error text; the result is dropped on return.
    SoundRecipe recipe;
    if (!SoundRecipe::parse(*synth, length->asNumber(), recipe, error)) return nullptr;
  }
  // A non-string "file" raises no error; it becomes an empty path.
  return std::make_unique<AudioClip>(name, length->asNumber(), file && file->isString() ? file->asString() : "");
}

void AudioClip::unloadAudioData() {
  loaded_ = false;
  // With no current AudioSystem, only the flag changes.
  if (AudioSystem* a = Current<AudioSystem>::getOrNull()) a->stopClip(*this);
}

}  // namespace engine
