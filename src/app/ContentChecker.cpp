/*
 * Builds the scenes of each pack and prints a line for each fault, counting on instead of stopping
 * at the first. Each pack gets its own engine, and a ContentError ends only that pack's turn. The
 * registered content checks then run once on an engine of the first pack. The result is 2 for
 * faults or no packs, else 0 with the totals.
 */
#include "app/ContentChecker.h"

#include <ostream>

#include "engine/runtime/ContentCheck.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneCheck.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace app {

int checkContent(const std::string& contentDir, std::ostream& out) {
  engine::ContentLibrary probe(contentDir);
  std::vector<std::string> packs = probe.packNames();
  if (packs.empty()) {
    out << contentDir << ": no packs (content/packs/*.json)\n";
    return 2;
  }
  int faults = 0, scenes = 0;
  size_t objects = 0;
  for (const std::string& packName : packs) {
    try {
      engine::Engine engine({contentDir, packName, 1});
      const engine::Pack& pack = engine.scenes().pack();
      if (pack.scenes.empty()) {
        out << "packs/" << packName << ".json: the pack lists no scenes\n";
        ++faults;
      }
      for (size_t i = 0; i < pack.scenes.size(); ++i) {
        const auto& entry = pack.scenes[i];
        // Compares with earlier entries only, so a pair is told once; a name listed three times
        // gives 1 + 2 = 3 faults.
        for (size_t j = 0; j < i; ++j)
          if (pack.scenes[j].name == entry.name) {
            out << "packs/" << packName << ".json: scene \"" << entry.name << "\" is listed twice\n";
            ++faults;
          }
        engine::Scene scene(engine.scheduler(), entry.name, static_cast<int>(i));
        engine::SceneBuilder builder(engine.content(), engine.assets());
        // Issues that build() returns let this scene's other checks go on, while a thrown
        // ContentError skips the rest of the pack.
        for (const engine::BuildIssue& issue : builder.build(entry.file, scene)) {
          out << issue.text() << '\n';
          ++faults;
        }
        // What the scene builds only when it is needed (its levels' contents) is checked too.
        for (const std::string& fault : scene.buildAllDeferred()) {
          out << fault << '\n';
          ++faults;
        }
        // Runs after the deferred parts are built, so the checks, and the object count below, take
        // in what those added.
        for (const engine::SceneCheck& c : engine::Registry<engine::SceneCheck>::global())
          for (const std::string& fault : c.check(scene, entry.file)) {
            out << fault << '\n';
            ++faults;
          }
        objects += scene.objects().size();
        ++scenes;
      }
    } catch (const engine::ContentError& e) {
      out << e.message << '\n';
      ++faults;
    }
  }
  try {
    // packs is not empty here, as that case returned above.
    engine::Engine engine({contentDir, packs.front(), 1});
    for (const engine::ContentCheck& c : engine::Registry<engine::ContentCheck>::global())
      for (const std::string& fault : c.check(engine)) {
        out << fault << '\n';
        ++faults;
      }
  } catch (const engine::ContentError& e) {
    out << e.message << '\n';
    ++faults;
  }
  if (faults) {
    out << faults << (faults == 1 ? " fault" : " faults") << " found\n";
    return 2;
  }
  out << "content ok: " << packs.size() << " packs, " << scenes << " scenes, " << objects << " objects\n";
  return 0;
}

}  // namespace app
