// The windowed game, on a virtual display (Xvfb) with Mesa's software
// renderer: the pictures a scenario saves, the pace of a scripted run, and
// what happens without a display or a sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/Picture.h"
#include "support/Subprocess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessOptions;
using testing_support::ProcessResult;

// A test's own folder; the name only tells the folders of one test apart.
class TempFolder {
 public:
  explicit TempFolder(const std::string&) {}
  std::string str() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_.file(name); }

 private:
  testing_support::TempFolder folder_;
};

std::string content() { return TREKMOOR_CONTENT_DIR; }
// The scenarios folder lies beside the fixtures folder, so the path goes up one level from there.
std::string scenarios() { return std::string(TREKMOOR_FIXTURES_DIR) + "/../scenarios"; }

// Runs the game in a window of its own virtual display.
ProcessResult inWindow(std::vector<std::string> args, const std::string& cwd, const std::string& audio = "dummy") {
  // With -a xvfb-run picks a free display number, so a display already in use does not stop the
  // run; -s hands the screen's size and depth to the server. The game's own arguments must follow
  // its path.
  std::vector<std::string> all = {"-a", "-s", "-screen 0 1280x720x24", TREKMOOR_EXE};
  all.insert(all.end(), args.begin(), args.end());
  // LP_NUM_THREADS holds Mesa's software renderer to two threads. XDG_DATA_HOME points the game's
  // data folder into the test's folder, so that a run neither reads nor changes the settings of
  // whoever runs the tests.
  return testing_support::runProgram(testing_support::findProgram("xvfb-run"), all,
                                     ProcessOptions{cwd, {{"LP_NUM_THREADS", "2"}, {"SDL_AUDIODRIVER", audio},
                                                          {"SDL_VIDEODRIVER", ""}, {"XDG_DATA_HOME", cwd}}});
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would go on.
#define NEEDS_XVFB()                                                                                     \
  if (testing_support::findProgram("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed (xvfb, xauth)"

// The weights add up to 1, so channels within 0..1 give a brightness within 0..1: white is 1, pure
// green 0.7152.
double luminance(const engine::Picture& p, int x, int y) {
  engine::Color c = p.at(x, y);
  return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

TEST(Window, TheWalkThroughSavesEachScreenAsAPictureOfItsOwn) {
  NEEDS_XVFB();
  TempFolder out("walkthrough");
  ProcessResult r = inWindow({"--content", content(), "--window", "640x360", "--script",
                              scenarios() + "/window/walkthrough.scn"},
                             out.str());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The base names of the pictures the scenario must save; the order is only used to pair a
  // picture with its name in the messages.
  const char* names[] = {"splash", "menu", "garage", "modes", "levels", "loading", "driving", "win"};
  std::vector<engine::Picture> pictures;
  for (const char* name : names) {
    engine::Picture p;
    ASSERT_TRUE(p.loadPng(out.file(std::string(name) + ".png"))) << name << ".png was not saved\n" << r.output;
    EXPECT_EQ(p.width, 640) << name;
    EXPECT_EQ(p.height, 360) << name;
    // Not blank: many colours and a spread of brightness.
    std::set<uint32_t> colours;
    double sum = 0, sumSq = 0;
    int n = 0;
    // Every third pixel each way is enough: 214 by 120 samples of a 640x360 picture.
    for (int y = 0; y < p.height; y += 3)
      for (int x = 0; x < p.width; x += 3) {
        engine::Color c = p.at(x, y);
        // Each channel is cut to 32 steps and packed into 15 bits, so shades that differ by less
        // than a step mostly count as one colour. White is 31, 31, 31, or 32767.
        colours.insert(static_cast<uint32_t>(c.r * 31) << 10 | static_cast<uint32_t>(c.g * 31) << 5 |
                       static_cast<uint32_t>(c.b * 31));
        double l = luminance(p, x, y);
        sum += l, sumSq += l * l, ++n;
      }
    // The standard deviation of the brightness: half black and half white gives sqrt(0.5 - 0.25) =
    // 0.5, one flat colour gives 0. Rounding can take a flat picture's difference just below 0,
    // which std::max keeps out of the root.
    double spread = std::sqrt(std::max(0.0, sumSq / n - (sum / n) * (sum / n)));
    EXPECT_GT(colours.size(), 200u) << name;
    EXPECT_GT(spread, 0.06) << name;
    pictures.push_back(std::move(p));
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      double diff = 0;
      int n = 0;
      for (int y = 0; y < 360; y += 3)
        for (int x = 0; x < 640; x += 3, ++n) diff += std::fabs(luminance(pictures[i], x, y) - luminance(pictures[j], x, y));
      // The mean change per sample: black turned to white over 5% of the picture gives 0.05 and
      // passes, over 1% gives 0.01 and fails.
      EXPECT_GT(diff / n, 0.02) << names[i] << " and " << names[j] << " look the same";
    }
}

TEST(Window, ASurfaceSeenThroughIsDrawnInFrontOfTheSky) {
  NEEDS_XVFB();
  TempFolder out("seethrough");
  std::string script = out.file("look.scn");
  // The script's first line names the pack and the scene, which the command line below does not
  // give.
  std::ofstream(script) << "#! --pack test --scene SeeThrough\nframes 2\nscreenshot look.png\n";
  ProcessResult r = inWindow({"--content", TREKMOOR_FIXTURES_DIR "/content", "--window", "640x360", "--script", script},
                             out.str());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  engine::Picture p;
  ASSERT_TRUE(p.loadPng(out.file("look.png"))) << r.output;
  // The red pane in the middle, the sky's blue around it.
  engine::Color middle = p.at(320, 180), corner = p.at(10, 10);
  // The pixel is the centre of the 640x360 window. A pane hidden by the sky would leave blue here,
  // so red must lead by a clear margin.
  EXPECT_GT(middle.r, middle.b + 0.3f) << middle.r << " " << middle.g << " " << middle.b;
  EXPECT_GT(corner.b, corner.r) << corner.r << " " << corner.g << " " << corner.b;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error, so
// callers must check for that where it matters.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Window, AScenarioInTheWindowRunsAtTheHeadlessPaceToTheSameTranscript) {
  NEEDS_XVFB();
  TempFolder out("pace");
  std::string script = std::string(TREKMOOR_FIXTURES_DIR) + "/scripts/window-pace.scn";
  // Ends with --transcript on purpose: each run appends its own file name first, and only then its
  // other options.
  std::vector<std::string> common = {"--content", content(), "--seed", "5", "--script", script, "--transcript"};
  std::vector<std::string> window = common, headless = common;
  window.insert(window.end(), {out.file("window.jsonl"), "--window", "640x360"});
  headless.insert(headless.end(), {out.file("headless.jsonl"), "--headless"});
  ProcessResult w = inWindow(window, out.str());
  ASSERT_EQ(w.exitCode, 0) << w.output;
  ProcessResult h = testing_support::runGame(headless);
  ASSERT_EQ(h.exitCode, 0) << h.output;
  std::string a = slurp(out.file("window.jsonl")), b = slurp(out.file("headless.jsonl"));
  // Two transcripts that were never written would both read as empty and compare equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(Window, WithoutASoundDeviceTheGameGoesOnSilently) {
  NEEDS_XVFB();
  TempFolder out("silent");
  std::string script = out.file("short.scn");
  std::ofstream(script) << "wait 0.2\nexpect scene ShowcaseMenu\n";
  // The last argument becomes SDL_AUDIODRIVER. SDL has no driver of that name, so opening the
  // sound fails, yet the run must still end with 0.
  ProcessResult r = inWindow({"--content", content(), "--pack", "showcase", "--window", "640x360", "--script", script},
                             out.str(), "no-such-driver");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("playing silently"), std::string::npos) << r.output;
}

TEST(Window, WithoutADisplayTheGameSaysSoInOneLineAndRunsTheDemo) {
  TempFolder out("nodisplay");
  // Started directly and not through xvfb-run, with both display variables emptied, so the test
  // needs no Xvfb and does not open a window on the desktop it is run from.
  ProcessResult r = testing_support::runProgram(
      TREKMOOR_EXE, {"--content", content()},
      ProcessOptions{out.str(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_DATA_HOME", out.str()}}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // Position 0: the message must come before any other output.
  EXPECT_EQ(r.output.find("No display is available: running the headless demo instead.\n"), 0u) << r.output;
}

// The 3D view's detail: on the software driver, automatic draws the light
// one, and full is drawn when asked. The light view is scaled up over the
// whole window: the picture is the full one, a little softer.
TEST(Window, OnASoftwareDriverTheViewIsDrawnLightUnlessFullIsAsked) {
  NEEDS_XVFB();
  TempFolder out("detail");
  std::string script = out.file("drive.scn");
  std::ofstream(script) << "#! --scene GamePlay\nstore set SelectedMode int 0\nstore set SelectedLevelWRTMode0 int 3\n"
                           "until active Canvas/Objective/Panel/Ok within 10\npress Canvas/Objective/Panel/Ok\n"
                           "autopilot on\nwait 3\nscreenshot view.png\n";
  struct Run {
    std::string graphics, detail;
    engine::Picture picture;
  };
  // The order matters, as the comparisons below go by index: 0 gives no --graphics option, 1 asks
  // for full, 2 for light.
  Run runs[] = {{"", "light", {}}, {"full", "full", {}}, {"light", "light", {}}};
  for (Run& run : runs) {
    // Each run has its own folder because all of them save the same file names, and because
    // settings kept by one run could otherwise reach the next.
    TempFolder folder("detail-" + run.graphics);
    std::vector<std::string> args = {"--content", content(), "--window", "640x360", "--script", script,
                                     "--frame-stats", folder.file("frames.txt")};
    if (!run.graphics.empty()) args.insert(args.end(), {"--graphics", run.graphics});
    ProcessResult r = inWindow(args, folder.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::istringstream frames(slurp(folder.file("frames.txt")));
    int drawn = 0;
    // The detail is the last word of each line: the text after the last space, or the whole line
    // if it has none.
    for (std::string line; std::getline(frames, line); ++drawn)
      ASSERT_EQ(line.substr(line.rfind(' ') + 1), run.detail) << "--graphics " << run.graphics << ": " << line;
    // The loop above passes on an empty file, so the number of lines is checked as well.
    EXPECT_GT(drawn, 60);
    ASSERT_TRUE(run.picture.loadPng(folder.file("view.png"))) << r.output;
    ASSERT_EQ(run.picture.width, 640);
    ASSERT_EQ(run.picture.height, 360);
  }
  // Goes by the size of the first picture, so the second must be at least as large; the size
  // checks above see to that.
  auto meanDifference = [](const engine::Picture& a, const engine::Picture& b) {
    double diff = 0;
    int n = 0;
    for (int y = 0; y < a.height; y += 2)
      for (int x = 0; x < a.width; x += 2, ++n) diff += std::fabs(luminance(a, x, y) - luminance(b, x, y));
    return diff / n;
  };
  double lightToFull = meanDifference(runs[0].picture, runs[1].picture);
  EXPECT_GT(lightToFull, 0.0005) << "the light view looks drawn at full size";
  EXPECT_LT(lightToFull, 0.05) << "the light view is not the full one scaled";
  // Exactly 0, so both runs must have the scripted drive at the same point when the picture is
  // taken.
  EXPECT_EQ(meanDifference(runs[0].picture, runs[2].picture), 0) << "automatic is not the light detail here";
}

TEST(Window, ThePlayersWindowIsRememberedInTheDataFolder) {
  NEEDS_XVFB();
  TempFolder out("remembered");
  // Stopped from outside after a moment, the way a desktop closes it.
  std::vector<std::string> args = {"-a", "-s", "-screen 0 1280x720x24", "timeout", "-s", "TERM", "3", TREKMOOR_EXE,
                                   "--content", content(), "--pack", "showcase", "--window", "700x400", "--vsync", "off"};
  // The result is not checked: timeout returns 124 when it had to stop its program, so a code
  // other than 0 is expected here.
  testing_support::runProgram(testing_support::findProgram("xvfb-run"), args,
                              ProcessOptions{out.str(), {{"LP_NUM_THREADS", "2"}, {"SDL_AUDIODRIVER", "dummy"},
                                                         {"SDL_VIDEODRIVER", ""}, {"XDG_DATA_HOME", out.str()}}});
  std::string saved = slurp(out.file("trekmoor/settings.json"));
  // Compared as text, so the spacing after the colon counts too.
  EXPECT_NE(saved.find("\"window.width\": 700"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"window.vsync\": false"), std::string::npos) << saved;
}

TEST(Window, WindowOptionsAreChecked) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case gives one bad value and a part of the message it must cause; 100x100 is well formed
  // but too small, unlike "big".
  const Case cases[] = {{{"--window", "big"}, "--window takes WIDTHxHEIGHT"},
                        {{"--window", "100x100"}, "at least 320x240"},
                        {{"--vsync", "maybe"}, "--vsync takes on or off"},
                        {{"--frame-cap", "-3"}, "--frame-cap takes a number from 0 to 1000"},
                        {{"--graphics", "ultra"}, "--graphics takes automatic, full or light"}};
  TempFolder out("options");
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--content", content()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = testing_support::runProgram(TREKMOOR_EXE, args, ProcessOptions{out.str(), {{"XDG_DATA_HOME", out.str()}}});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
