/*
 * Runs service scripts inside the test process through app::runHeadless and checks that they
 * finish and that repeated runs write equal transcripts. A separate table feeds single bad lines
 * to app::loadScript, which must refuse them before anything runs. The shared helper fills in the
 * run options and hands back the exit code together with what was printed to stderr.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "app/Scenario.h"
#include "support/TempFolder.h"

namespace {

std::string fixture(const std::string& rel) { return std::string(TREKMOOR_FIXTURES_DIR) + "/" + rel; }

// Runs a script of scripts/services on the fixture scene "Services" in this
// process, where the test screen component is registered.
int runServices(const std::string& script, std::map<std::string, std::string> extra, std::string& errors,
                const std::string& transcript = "") {
  app::RunOptions o;
  o.transcript = transcript;
  o.headless = true;
  o.contentDir = fixture("content");
  o.pack = "test";
  o.scene = "Services";
  o.script = fixture("scripts/services/" + script);
  o.extra = std::move(extra);
  // The capture covers the whole process and cannot be nested, so it starts just before the run
  // and must be ended before returning. The captured text goes into the callers' failure messages.
  testing::internal::CaptureStderr();
  int code = app::runHeadless(o);
  errors = testing::internal::GetCapturedStderr();
  return code;
}

}  // namespace

TEST(ServiceScenarios, EachFlowRunsToItsEnd) {
  struct Case {
    const char* script;
    std::map<std::string, std::string> extra;
  };
  // Only slow.scn and opened.scn need an extra option for their flow; the other rows pass none.
  const Case cases[] = {
      {"rewarded.scn", {}},
      {"player.scn", {}},
      {"banner.scn", {}},
      {"slow.scn", {{"ads", "slow"}}},
      {"links.scn", {}},
      {"calendar.scn", {}},
      {"reminder.scn", {}},
      {"opened.scn", {{"from-notification", "from notification"}}},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(runServices(c.script, c.extra, errors), 0) << c.script << ":\n" << errors;
  }
}

TEST(ServiceScenarios, HeadlessRunsOfTheServicesGiveTheSameTranscriptByteForByte) {
  testing_support::TempFolder dir;
  for (const char* script : {"rewarded.scn", "banner.scn", "calendar.scn", "reminder.scn", "links.scn"}) {
    std::string runs[2], errors;
    for (std::string& transcript : runs) {
      // Both runs use the same path, so the first transcript is read into memory before the second
      // run writes to it.
      std::string path = dir.file("transcript.jsonl");
      ASSERT_EQ(runServices(script, {}, errors, path), 0) << script << ":\n" << errors;
      transcript = testing_support::readFile(path);
    }
    // Two empty transcripts would also be equal, so the comparison alone could pass with nothing
    // written.
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]) << script;
  }
}

TEST(ServiceScenarios, BadServiceCommandsAreRejectedWhenTheScriptIsRead) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A bad value can have a message of its own, as with -3 hours, while a wrong word or a surplus
  // one brings up the usage line.
  const Case cases[] = {
      {"ad rewarded maybe", "usage: ad rewarded complete|early|unavailable | appopen ready|unready"},
      {"ad banner ready", "usage: ad rewarded"},
      {"clock advance -3", "\"-3\" is not a number of hours"},
      {"clock back 3", "usage: clock advance HOURS"},
      {"expect banner Bottom", "usage: banner TopLeft|TopLeftBox|hidden"},
      {"expect interstitial Nobody", "usage: interstitial AdMob|EngineNetwork|AppLovin"},
      {"expect event GameStart", "the event name must be quoted"},
      {"expect url https://x.example", "the address must be quoted"},
      {"expect notification soon", "usage: notification pending|none|shown"},
      {"expect effects banner TopLeft", "the effects must be quoted"},
      {"mark here and there", "usage: mark"},
  };
  testing_support::TempFolder dir;
  for (const Case& c : cases) {
    std::string path = dir.file("bad.scn");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before loadScript opens it. Opening it again for the next row empties it first.
    std::ofstream(path) << c.line << "\n";
    app::Script script;
    std::string error;
    EXPECT_FALSE(app::loadScript(path, script, error)) << c.line;
    EXPECT_NE(error.find(path + ":1: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << ": " << error;
  }
}
