/*
 * Checks what the platform layer hands to the desktop: addresses to xdg-open, notifications to
 * notify-send, and analytics events to a JSON-lines file. For the two programs a script is put
 * first on PATH, and it records the arguments it receives so that a test can compare the exact
 * list. The fake has to be built before the call under test and stay alive until its record is
 * read, because its destructor puts the old PATH back. The analytics test runs on the engine
 * fixture since it also reads the engine's transcript.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/analytics/Analytics.h"
#include "platform/links/XdgUrlOpener.h"
#include "platform/notifications/DesktopNotifier.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

// Stands in for a desktop program: a script on PATH that writes each
// argument it was given on a line of its own.
class FakeProgram {
 public:
  explicit FakeProgram(const std::string& name) {
    std::string script = dir_.file(name);
    // The record is written under a temporary name and then moved into place, so a waiting reader
    // that sees the file sees all of it.
    writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    ::chmod(script.c_str(), 0700);
    args_ = script + ".args";
    const char* path = std::getenv("PATH");
    // Copied into a string before setenv runs, because the pointer from getenv may no longer hold
    // the old value afterwards.
    oldPath_ = path ? path : "";
    ::setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
  }
  ~FakeProgram() { ::setenv("PATH", oldPath_.c_str(), 1); }
  // The arguments of its run, once it has run (waits up to five seconds).
  std::string arguments() const {
    // 500 polls of 10 ms make up the five seconds. The loop also ends when the time runs out, and
    // the file is read either way.
    for (int i = 0; i < 500 && !std::filesystem::exists(args_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return readFile(args_);
  }

 private:
  TempFolder dir_;
  std::string args_, oldPath_;
};

}  // namespace

TEST(UrlOpener, OnlyHttpsAddressesWithAHostAndNoStrayCharactersAreOpened) {
  struct Case {
    const char* url;
    bool accepted;
    // A piece of the expected reason, searched for within the message, so the rest of the wording
    // is free to change.
    const char* why;
  };
  const Case cases[] = {
      {"https://store.example/apps/trekmoor", true, ""},
      {"https://store.example/apps?id=a.b&ref=menu#top", true, ""},
      {"https://store.example", true, ""},
      {"http://store.example/apps", false, "only https addresses are opened"},
      {"file:///etc/passwd", false, "only https addresses are opened"},
      {"javascript:alert(1)", false, "only https addresses are opened"},
      {"--help", false, "only https addresses are opened"},
      {"https://", false, "the address names no host"},
      {"https:///path", false, "the address names no host"},
      {"https://store.example/a b", false, "percent-encoded"},
      {"https://store.example/a\"b", false, "percent-encoded"},
      {"https://store.example/a\nb", false, "percent-encoded"},
      {"https://store.example/\xc3\xa9", false, "percent-encoded"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(platform::XdgUrlOpener::accepts(c.url, why), c.accepted) << c.url;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.url << ": " << why;
  }
}

TEST(UrlOpener, TheAddressReachesTheOpenerAsOneArgumentThatNoShellReads) {
  FakeProgram opener("xdg-open");
  std::string url = "https://store.example/a?b=1;touch%20x&c=$(id)`";
  url.pop_back();  // a backquote is refused; the rest stays as written
  platform::XdgUrlOpener().open(url);
  // A shell would have cut the address at the semicolon or the ampersand and replaced $(id). A
  // single unchanged line shows that none read it.
  EXPECT_EQ(opener.arguments(), url + "\n");
}

TEST(DesktopNotifier, TheTitleAndTextReachNotifySendAsPlainArguments) {
  FakeProgram notifier("notify-send");
  TempFolder icons;
  writeFile(icons.file("2.png"), "png");
  platform::DesktopNotifier(icons.path()).present({"-Trekmoor", "Your reward $(is) ready", "1", "2", "d", 0});
  // The title starts with a dash on purpose: it has to come after the bare "--", or notify-send
  // would take it for an option. The icon name "2" becomes the path of 2.png in the icon folder.
  EXPECT_EQ(notifier.arguments(),
            "--app-name=Trekmoor\n--icon=" + icons.file("2.png") + "\n--\n-Trekmoor\nYour reward $(is) ready\n");
}

class AnalyticsFile : public testing_support::EngineTest {
 protected:
  // Analytics is opened through static calls, so it would outlast the test. Closing it here also
  // covers a test that an ASSERT ended early.
  void TearDown() override {
    platform::Analytics::close();
    EngineTest::TearDown();
  }
};

TEST_F(AnalyticsFile, EachEventIsAppendedAsAJsonLineAndRecordedInTheTranscript) {
  TempFolder dir;
  writeFile(dir.file("analytics.jsonl"), "{\"earlier\":true}\n");
  std::string error;
  ASSERT_TRUE(platform::Analytics::open(dir.path(), "0123abcd", error)) << error;
  platform::sendAnalyticsEvent("GameStart");
  platform::sendAnalyticsEvent("LevelSelection");
  // The file is read while analytics is still open, so each event must be written out by the time
  // its send returns. The earlier line must survive, which rules out truncating on open.
  EXPECT_EQ(readFile(dir.file("analytics.jsonl")),
            "{\"earlier\":true}\n"
            "{\"time\":\"2026-12-23T10:00:00Z\",\"session\":\"0123abcd\",\"name\":\"GameStart\"}\n"
            "{\"time\":\"2026-12-23T10:00:00Z\",\"session\":\"0123abcd\",\"name\":\"LevelSelection\"}\n");
  std::vector<std::string> names;
  for (const auto& e : engine().transcript().events())
    if (e.type == "analytics") names.push_back(e.text("name"));
  EXPECT_EQ(names, (std::vector<std::string>{"GameStart", "LevelSelection"}));

  // Opening again without a close moves the output to the new folder. No file exists there yet, so
  // the permissions checked below, read and write for the owner alone, are those given at
  // creation.
  TempFolder fresh;
  ASSERT_TRUE(platform::Analytics::open(fresh.path(), "s", error));
  platform::sendAnalyticsEvent("GameStart");
  EXPECT_EQ(std::filesystem::status(fresh.file("analytics.jsonl")).permissions() & std::filesystem::perms::mask,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
