/*
 * Turns a run into the bytes of a file and back. encode() builds the binary body first, because
 * the JSON header above it carries the body's checksum. decode() checks the first line, the
 * header's fields, the names, the seed and the trace, then the body's length and checksum, before
 * it reads a single step. The first fault ends it with a reason in `error` and no run. The small
 * functions beside them make the level key and the time text that other code shows or looks up by.
 */
#include "game/runs/RunFile.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/core/Clock.h"
#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"

namespace game {

namespace {

constexpr const char* kMagic = "trekmoor-run 2";
constexpr const char* kFirstMagic = "trekmoor-run 1";  // no poses
// Three floats of 4 bytes and one flag byte. encode() and the offsets in decode() must both agree
// with it.
constexpr size_t kStepBytes = 13;

// Shifting puts the lowest byte first whatever the machine's own byte order, and copying the bits
// keeps the float exact, which a replay needs to drive the same way.
void putFloat(std::string& out, float f) {
  auto bits = std::bit_cast<uint32_t>(f);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

float getFloat(const unsigned char* p) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{p[i]} << (8 * i);
  return std::bit_cast<float>(bits);
}

// FNV-1a over the step bytes: a cut or changed file shows.
std::string checksum(const std::string& bytes, size_t from) {
  // An empty body keeps this start value as its checksum. The multiplication below is meant to
  // wrap at 64 bits.
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = from; i < bytes.size(); ++i) {
    // Taken as unsigned, or a byte of 0x80 and above could be widened with its sign and change the
    // upper bits too.
    h ^= static_cast<unsigned char>(bytes[i]);
    h *= 0x100000001b3ull;
  }
  char text[17];
  // Padded to 16 digits, since decode() compares checksums as text. The 17th char is the closing
  // zero.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// False when the field is missing, no number, not whole (2.5) or outside min to max, both ends
// included. `out` is then left as it was.
bool wholeNumber(const engine::Value& header, const char* key, double min, double max, double& out) {
  const engine::Value* v = header.find(key);
  if (!v || !v->isNumber()) return false;
  double d = v->asNumber();
  if (d != static_cast<double>(static_cast<int64_t>(d)) || d < min || d > max) return false;
  out = d;
  return true;
}

bool text(const engine::Value& header, const char* key, std::string& out) {
  const engine::Value* v = header.find(key);
  if (!v || !v->isString()) return false;
  out = v->asString();
  return true;
}

}  // namespace

double RunFile::seconds() const {
  return static_cast<double>(steps) * engine::Clock::kFixedStep;
}

std::string RunFile::levelKey() const {
  return game::levelKey(pack, mode, level);
}

std::string levelKey(const std::string& pack, int32_t mode, int32_t level) {
  return pack + "/" + std::to_string(mode) + "/" + std::to_string(level);
}

std::string RunFile::encode() const {
  std::string body;
  body.reserve(inputs.size() * kStepBytes);
  for (const RunStep& s : inputs) {
    putFloat(body, s.throttle);
    putFloat(body, s.steer);
    putFloat(body, s.brake);
    // One byte holds both flags: handbrake and recover together give 3.
    body.push_back(static_cast<char>((s.handbrake ? 1 : 0) | (s.recover ? 2 : 0)));
  }
  // The poses follow the steps with no mark between them; decode() finds where they start from the
  // "inputs" count.
  poses.appendTo(body);
  engine::Value::Array points;
  for (float f : trace) points.emplace_back(f);
  // The seed goes in as text because a JSON number is read as a double, which holds whole numbers
  // exactly only up to 2^53, and a seed can use all 64 bits.
  engine::Value header = engine::Value::Object{{"pack", pack},
                                               {"scene", scene},
                                               {"mode", mode},
                                               {"level", level},
                                               {"vehicle", vehicle},
                                               {"seed", std::to_string(seed)},
                                               {"fps", fps},
                                               {"course", course},
                                               {"outcome", outcome},
                                               {"steps", steps},
                                               {"inputs", static_cast<int64_t>(inputs.size())},
                                               {"trace", std::move(points)},
                                               {"poses", static_cast<int64_t>(poses.size())},
                                               {"poseEvery", poses.every()},
                                               {"checksum", checksum(body, 0)}};
  // decode() ends the header at the next newline, so the JSON has to stay on one line.
  return std::string(kMagic) + "\n" + header.toJson() + "\n" + body;
}

std::optional<RunFile> RunFile::decode(const std::string& bytes, std::string& error) {
  size_t first = bytes.find('\n');
  // Only the current first line promises poses. The older one is accepted just below, and any
  // other is refused.
  bool withPoses = first != std::string::npos && bytes.compare(0, first, kMagic) == 0;
  if (!withPoses && (first == std::string::npos || bytes.compare(0, first, kFirstMagic) != 0)) {
    error = "not a run file";
    return std::nullopt;
  }
  size_t second = bytes.find('\n', first + 1);
  if (second == std::string::npos) {
    error = "cut short in its header";
    return std::nullopt;
  }
  engine::Value header;
  // A parse error is thrown, but callers of decode() expect a reason in `error`, so it is turned
  // into one here.
  try {
    header = engine::parseJson(bytes.substr(first + 1, second - first - 1), "run header");
  } catch (const engine::ContentError& e) {
    error = "a damaged header (" + e.message + ")";
    return std::nullopt;
  }
  RunFile run;
  // Numbers are read as doubles and narrowed once every check has passed. The defaults for poses
  // and poseEvery stand when the file has none, which gives an empty track.
  double mode = 0, level = 0, vehicle = 0, fps = 0, steps = 0, count = 0, poses = 0, poseEvery = 1;
  std::string seed, sum;
  if (!header.isObject() || !text(header, "pack", run.pack) || !text(header, "scene", run.scene) ||
      !wholeNumber(header, "mode", -1, 3, mode) || !wholeNumber(header, "level", 0, 1000, level) ||
      !wholeNumber(header, "vehicle", 0, 1000, vehicle) || !text(header, "seed", seed) ||
      !wholeNumber(header, "fps", 1, 1000, fps) || !text(header, "course", run.course) ||
      !text(header, "outcome", run.outcome) || !wholeNumber(header, "steps", 0, 1e9, steps) ||
      !wholeNumber(header, "inputs", 0, 1e9, count) || !text(header, "checksum", sum)) {
    error = "a header without its fields";
    return std::nullopt;
  }
  if (withPoses &&
      (!wholeNumber(header, "poses", 0, 1e9, poses) || !wholeNumber(header, "poseEvery", 1, 1000, poseEvery))) {
    error = "a header without its fields";
    return std::nullopt;
  }
  // The pack and scene name content files: plain names only, never a path.
  auto plain = [](const std::string& n) {
    return !n.empty() && n.size() <= 64 &&
           n.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
  };
  if (!plain(run.pack) || !plain(run.scene)) {
    error = "a pack or scene that is no plain name";
    return std::nullopt;
  }
  if (seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos || seed.size() > 20) {
    error = "a bad seed";
    return std::nullopt;
  }
  const engine::Value* trace = header.find("trace");
  // A point is three numbers, so a length that is no multiple of 3 has lost part of one. An empty
  // trace passes.
  if (!trace || !trace->isArray() || trace->asArray().size() % 3 != 0) {
    error = "a header without its trace";
    return std::nullopt;
  }
  for (const engine::Value& v : trace->asArray()) {
    if (!v.isNumber()) {
      error = "a header without its trace";
      return std::nullopt;
    }
    run.trace.push_back(static_cast<float>(v.asNumber()));
  }
  run.seed = std::stoull(seed);
  // The ranges checked above fit these types, so the casts lose nothing.
  run.mode = static_cast<int32_t>(mode);
  run.level = static_cast<int32_t>(level);
  run.vehicle = static_cast<int32_t>(vehicle);
  run.fps = static_cast<int32_t>(fps);
  run.steps = static_cast<int64_t>(steps);
  size_t body = second + 1;
  size_t stepBytes = static_cast<size_t>(count) * kStepBytes;
  size_t poseBytes = static_cast<size_t>(poses) * PoseTrack::kSampleBytes;
  // The length must match exactly, neither short nor over: 100 steps and 25 poses need 1300 + 500
  // = 1800 bytes. The reads below have no bounds checks of their own and rely on this.
  if (bytes.size() - body != stepBytes + poseBytes) {
    error = "cut short: " + std::to_string(static_cast<int64_t>(count)) + " steps and " +
            std::to_string(static_cast<int64_t>(poses)) + " poses announced, " + std::to_string(bytes.size() - body) +
            " bytes there";
    return std::nullopt;
  }
  if (checksum(bytes, body) != sum) {
    error = "damaged steps (checksum)";
    return std::nullopt;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + body);
  run.inputs.resize(static_cast<size_t>(count));
  for (RunStep& s : run.inputs) {
    s.throttle = getFloat(p);
    s.steer = getFloat(p + 4);
    s.brake = getFloat(p + 8);
    // Only the two known bits are looked at; others in the byte are ignored.
    s.handbrake = (p[12] & 1) != 0;
    s.recover = (p[12] & 2) != 0;
    p += kStepBytes;
  }
  // The loop has left p just past the last step, where the samples begin.
  run.poses = PoseTrack::read(p, static_cast<size_t>(poses), static_cast<int64_t>(poseEvery));
  return run;
}

std::string formatRunTime(double seconds) {
  // The fraction is dropped, not rounded, so 41.9 shows as 0:41. Minutes run on past the hour:
  // 3700 seconds show as 61:40.
  auto whole = static_cast<int64_t>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
  return text;
}

}  // namespace game
