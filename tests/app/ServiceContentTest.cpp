/*
 * Plants one fault at a time in a copy of the game's content and checks that it is reported. The
 * first test calls the content checker directly and looks for the file and entry in its output;
 * the second starts the game on the broken copy. Both make faulty text by replacing pieces of the
 * current links and calendar files, so they depend on the exact wording of those files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ContentChecker.h"
#include "support/Subprocess.h"
#include "support/TempFolder.h"

using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

// The game's own content with one file replaced.
std::string checkWith(const TempFolder& dir, const std::string& file, const std::string& text) {
  namespace fs = std::filesystem;
  // Without an overwrite option the copy fails on files that already exist, so each call needs a
  // fresh folder. The faulty file is written afterwards, over its intact copy.
  fs::copy(TREKMOOR_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
  writeFile(dir.file(file), text);
  std::ostringstream out;
  EXPECT_EQ(app::checkContent(dir.path(), out), 2) << file << ":\n" << out.str();
  return out.str();
}

// Changes the first occurrence only. If the text sought is no longer in the content, the test
// fails here and names it, instead of leaving a puzzling result from content with no fault in it.
// The text is then returned unchanged, because replace would throw on npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

TEST(ServiceContent, FaultsInTheLinksAndCalendarFilesAreReportedWithTheirEntry) {
  std::string links = readFile(std::string(TREKMOOR_CONTENT_DIR) + "/links.json");
  std::string calendar = readFile(std::string(TREKMOOR_CONTENT_DIR) + "/calendar.json");
  struct Case {
    const char* file;
    std::string text;
    const char* expected;
  };
  // Indexes in the messages count from 0, so days[6] is the seventh day. A file that does not
  // parse has no entry to name, so its message gives the line instead, as in links.json:1.
  const Case cases[] = {
      {"links.json", replaced(links, "https://moorlandworks.example/trekmoor/privacy", "http://moorlandworks.example"),
       "links.json: privacyPolicy: \"http://moorlandworks.example\": only https addresses are opened"},
      {"links.json",
       replaced(links, "https://videos.moorlandworks.example/moorlandworks", "https://videos.example/a b"),
       "links.json: social.videos: \"https://videos.example/a b\": the address holds a character"},
      {"links.json", replaced(links, "\"promo/quarry-card\"", "\"promo/nothing\""),
       "links.json: promotedGames[1].card: unknown sprite \"promo/nothing\""},
      {"links.json", replaced(links, "\"storePage\"", "\"shopPage\""), "links.json: storePage: missing"},
      {"links.json", "{\"storePage\": ", "links.json:1: syntax error"},
      {"calendar.json", replaced(calendar, "{\"reward\": 1000, \"sprite\": \"calendar/chest\"}", "{\"reward\": 1}"),
       "calendar.json: days[6].sprite: expected a sprite name"},
      {"calendar.json", replaced(calendar, "\"reward\": 300", "\"reward\": -300"),
       "calendar.json: days[2].reward: expected a whole number of coins from 0 up"},
      {"calendar.json", replaced(calendar, "\"calendar/coins-bag\"", "\"calendar/none\""),
       "calendar.json: days[4].sprite: unknown sprite \"calendar/none\""},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    std::string out = checkWith(dir, c.file, c.text);
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.expected << "\n" << out;
  }
}

// A bad links.json stops a run at its start with the content error, rather
// than aborting the game when a link is pressed.
TEST(ServiceContent, ABadLinksFileIsAContentErrorAtTheStartOfARun) {
  namespace fs = std::filesystem;
  std::string links = readFile(std::string(TREKMOOR_CONTENT_DIR) + "/links.json");
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {replaced(links, "https://moorlandworks.example/trekmoor/privacy", "http://moorlandworks.example"),
       "only https addresses are opened"},
      {"{\"storePage\": ", "links.json:1: syntax error"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    // The content goes into a subfolder so that the script can lie beside it and not among the
    // content files.
    fs::copy(TREKMOOR_CONTENT_DIR, dir.file("content"), fs::copy_options::recursive);
    writeFile(dir.file("content/links.json"), c.text);
    // The script presses no link, so the error has to come from the run's start.
    writeFile(dir.file("s.scn"), "frames 2\n");
    auto r = testing_support::runGame({"--headless", "--content", dir.file("content"), "--script", dir.file("s.scn")});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
}
