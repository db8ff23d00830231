// The windowed game on Xvfb's software renderer (Mesa's llvmpipe): frame
// times while driving, and the time from starting the process to its first
// drawn menu frame. The game runs as a child process and reports each drawn
// frame on its standard output (--frame-stats -); see README.md.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Bench.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The scenario driven for the frame figures: it picks the scene and the level.
const char* const kDriveScript = TREKMOOR_BENCH_DIR "/scripts/window-drive.scn";
// Frames left out at the start of a drive: shaders, textures and the first
// sounds are made then.
constexpr size_t kWarmUpFrames = 60;
constexpr int kRuns = 3;

std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// The game in a window of a virtual display of its own, its standard output
// read line by line. A shell between the two names the game's process id
// (the one it keeps after exec), so the run can be ended like a desktop does.
class WindowedGame {
 public:
  WindowedGame(const std::string& xvfbRun, const std::vector<std::string>& gameArgs, const std::string& dataHome) {
    std::vector<std::string> args = {
        xvfbRun, "-a", "-s", "-screen 0 1280x720x24", "sh", "-c", "echo started $$; exec \"$0\" \"$@\"", TREKMOOR_EXE};
    args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Steady timings: llvmpipe would otherwise take every core.
    // The home's caches are the run's own too (the GL driver's compiled
    // shaders), so a fresh home is a cold start and a reused one a warm start.
    std::vector<std::string> env = {"LP_NUM_THREADS=4", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + dataHome,
                                    "XDG_CACHE_HOME=" + dataHome + "/.cache"};
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (!v.starts_with("LP_NUM_THREADS=") && !v.starts_with("SDL_AUDIODRIVER=") && !v.starts_with("XDG_DATA_HOME=") &&
          !v.starts_with("XDG_CACHE_HOME=") && !v.starts_with("SDL_VIDEODRIVER="))
        env.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    started_ = Clock::now();
    if (posix_spawn(&wrapper_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) wrapper_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
  }

  ~WindowedGame() {
    if (game_ > 0) ::kill(game_, SIGTERM);
    if (output_) std::fclose(output_);
    if (wrapper_ > 0) ::waitpid(wrapper_, nullptr, 0);
  }

  // The next drawn frame's figures (whole ms, ms outside GL, the 3D view's
  // draw calls and triangles, whether it was drawn with the light detail)
  // and when it was reported; nothing once the game has ended.
  struct Frame {
    double wholeMs, cpuMs, draws, triangles;
    bool light;
    Clock::time_point at;
  };
  std::optional<Frame> nextFrame() {
    char line[256];
    while (output_ && std::fgets(line, sizeof line, output_)) {
      Clock::time_point at = Clock::now();
      Frame f{0, 0, 0, 0, false, at};
      int pid = 0;
      char detail[16] = "";
      if (std::sscanf(line, "started %d", &pid) == 1) {
        game_ = pid, started_ = at;
      } else if (std::sscanf(line, "frame %lf %lf %lf %lf %15s", &f.wholeMs, &f.cpuMs, &f.draws, &f.triangles,
                             detail) >= 2) {
        f.light = std::string(detail) == "light";
        return f;
      }
    }
    game_ = 0;  // ended by itself
    return std::nullopt;
  }

  Clock::time_point started() const { return started_; }

 private:
  pid_t wrapper_ = 0;
  pid_t game_ = 0;
  FILE* output_ = nullptr;
  Clock::time_point started_;
};

class TempHome {
 public:
  TempHome() : path_(fs::temp_directory_path() / ("trekmoor-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempHome() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }

 private:
  fs::path path_;
};

const std::vector<std::string> kWindow = {"--content", TREKMOOR_CONTENT_DIR, "--window", "1280x720", "--vsync",
                                          "off",       "--frame-stats",      "-"};

std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

// Milliseconds from the process start to its first drawn frame of the menu,
// in the home given (its data folder and caches as earlier runs left them).
std::optional<double> startupMs(const std::string& xvfbRun, const TempHome& home) {
  WindowedGame game(xvfbRun, kWindow, home.str());
  std::optional<WindowedGame::Frame> first = game.nextFrame();
  if (!first) return std::nullopt;
  return std::chrono::duration<double, std::milli>(first->at - game.started()).count();
}

struct DriveFigures {
  double p50 = 0, p99 = 0, cpuP50 = 0, drawsP50 = 0, trianglesP50 = 0;
  bool light = false;  // drawn with the light detail
  // The best of each figure (draws and triangles are the same every run).
  void keepBest(const DriveFigures& d) {
    p50 = std::min(p50, d.p50), p99 = std::min(p99, d.p99), cpuP50 = std::min(cpuP50, d.cpuP50);
  }
};

// The drive with the game's choice of detail (`graphics` empty) or the one named.
std::optional<DriveFigures> drive(const std::string& xvfbRun, const std::string& graphics) {
  TempHome home;
  std::vector<std::string> args = with(kWindow, {"--script", kDriveScript});
  if (!graphics.empty()) args = with(args, {"--graphics", graphics});
  WindowedGame game(xvfbRun, args, home.str());
  std::vector<double> whole, cpu, draws, triangles;
  bool light = false;
  for (size_t n = 0; std::optional<WindowedGame::Frame> f = game.nextFrame(); ++n)
    if (n >= kWarmUpFrames) {
      whole.push_back(f->wholeMs), cpu.push_back(f->cpuMs);
      draws.push_back(f->draws), triangles.push_back(f->triangles);
      light = f->light;
    }
  if (whole.size() < 100) return std::nullopt;
  return DriveFigures{bench::percentile(whole, 50),     bench::percentile(whole, 99),
                      bench::percentile(cpu, 50),       bench::percentile(draws, 50),
                      bench::percentile(triangles, 50), light};
}

const bench::Group kWindowGroup{
    "window", [] {
      std::vector<bench::Figure> figures;
      std::string xvfbRun = onPath("xvfb-run");
      if (xvfbRun.empty()) {
        std::fprintf(stderr, "window: skipped: xvfb-run is not installed (Debian packages xvfb and xauth)\n");
        return figures;
      }
      std::optional<DriveFigures> best, full;
      std::optional<double> startup, warm;
      auto keep = [](std::optional<DriveFigures>& kept, const std::optional<DriveFigures>& d) {
        if (d && kept) kept->keepBest(*d);
        else if (d) kept = d;
      };
      for (int run = 0; run < kRuns; ++run) {
        keep(best, drive(xvfbRun, ""));
        keep(full, drive(xvfbRun, "full"));
        TempHome home;  // fresh: nothing cached
        if (std::optional<double> s = startupMs(xvfbRun, home)) startup = std::min(startup.value_or(*s), *s);
        if (std::optional<double> s = startupMs(xvfbRun, home)) warm = std::min(warm.value_or(*s), *s);
      }
      if (!best || !full || !startup || !warm) {
        std::fprintf(stderr, "window: the game did not draw in a window under xvfb-run; no figures\n");
        return figures;
      }
      std::fprintf(stderr, "window: the game's own choice of detail (automatic) drew the %s one\n",
                   best->light ? "light" : "full");
      figures.push_back({"frame_ms_p50", best->p50, "ms"});
      figures.push_back({"frame_ms_p99", best->p99, "ms"});
      figures.push_back({"frame_ms_p50_full", full->p50, "ms"});
      figures.push_back({"frame_ms_p99_full", full->p99, "ms"});
      figures.push_back({"frame_cpu_ms_p50", best->cpuP50, "ms"});
      // The same drive every run: what it draws does not vary with the machine.
      figures.push_back({"frame_draws_p50", best->drawsP50, "calls"});
      figures.push_back({"frame_triangles_p50", best->trianglesP50, "triangles"});
      figures.push_back({"startup_ms", *startup, "ms"});
      figures.push_back({"startup_warm_ms", *warm, "ms"});
      return figures;
    }};

}  // namespace

void bench::registerWindowBench() {
  engine::Registry<bench::Group>::global().add(kWindowGroup);
}
