// The runs module: the kept runs and best times of the data folder, and
// --record DIR, which keeps every run of the session there as well.
#include "app/RunModules.h"
#include "game/runs/BestTimes.h"
#include "game/runs/RunLibrary.h"
#include "game/runs/RunRecorder.h"

namespace app {

// Neither option gets a check function, so their values are not tested at this point.
void registerRunsModule() {
  auto& options = engine::Registry<ExtraOption>::global();
  options.add({"record", "Keep every level attempt of this run as a run file in DIR", "", {}});
  options.add({"replay",
               "Play a run file (headless: print its outcome and time; exit 0 when they match the file's, 1 when not)",
               "", {}});
  engine::Registry<RunModule>::global().add({"runs",
                                             [](RunContext& c, std::string&) {
                                               // A missing entry and an empty one both end as an
                                               // empty string. runReplay relies on this: it empties
                                               // the entry instead of erasing it, so replaying a
                                               // run passes no record folder on.
                                               auto it = c.options.extra.find("record");
                                               std::string record = it == c.options.extra.end() ? "" : it->second;
                                               game::RunLibrary::open(c.dataDir, record, c.options.fps);
                                               game::BestTimes::open(c.dataDir);
                                               return true;
                                             },
                                             [](RunContext&) {
                                               // The replay stops while the best times and the run
                                               // library are still open. Those two then close in
                                               // the reverse of the order in which they were
                                               // opened.
                                               game::RunRecorder::stopReplay();
                                               game::BestTimes::close();
                                               game::RunLibrary::close();
                                             }});
}

}  // namespace app
