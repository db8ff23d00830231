/*
 * Decides whether a ready ad may fill, from the times of earlier ads. started sets the beginning
 * of the quiet time and loads the saved record, shown and closed note later times, and fills only
 * compares them. Interstitials and rewarded videos use the caller's real seconds, while app-open
 * ads use WallClock, because their gap must hold across runs.
 */
#include "platform/ads/AdPacing.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"
#include "platform/clock/WallClock.h"

namespace platform {

AdPacing::AdPacing(std::string recordFile) : on_(true), file_(std::move(recordFile)) {}

void AdPacing::started(double now) {
  startedAt_ = now;
  if (!on_) return;
  firstRun_ = true;
  std::ifstream in(file_);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    try {
      engine::Value record = engine::parseJson(text.str(), file_);
      const engine::Value* last = record.isObject() ? record.find("lastAppOpen") : nullptr;
      if (last && last->isNumber()) {
        // Any number counts as an earlier run, even the 0 saved when no app-open ad has been shown
        // yet.
        lastAppOpen_ = static_cast<int64_t>(last->asNumber());
        firstRun_ = false;
      }
    } catch (const engine::ContentError&) {
      // Unreadable: a first run, and the record is written afresh below.
    }
  }
  // Saved even when nothing was read: the file's existence is what makes the next run not the
  // first. firstRun_ itself stays true until this run ends.
  save();
}

bool AdPacing::fills(AdFormat format, double now) const {
  if (!on_) return true;
  switch (format) {
    case AdFormat::Interstitial:
      // Started at 10, interstitials wait until 130; a rewarded video closed at 200 holds them
      // until 320; one shown at 330 holds the next until 510.
      if (now - startedAt_ < kStartQuiet) return false;
      if (lastRewarded_ >= 0 && now - lastRewarded_ < kAfterRewarded) return false;
      return lastInterstitial_ < 0 || now - lastInterstitial_ >= kBetweenInterstitials;
    case AdFormat::AppOpen:
      return !firstRun_ && WallClock::current().now() - lastAppOpen_ >= kAppOpenGap;
    default:
      return true;
  }
}

void AdPacing::shown(AdFormat format, double now) {
  if (format == AdFormat::Interstitial) lastInterstitial_ = now;
  if (format == AdFormat::AppOpen && on_) {
    lastAppOpen_ = WallClock::current().now();
    save();
  }
}

void AdPacing::closed(AdFormat format, double now) {
  if (format == AdFormat::Rewarded) lastRewarded_ = now;
}

// Written beside and moved over the old one, so a crash leaves one or the other whole.
void AdPacing::save() const {
  if (file_.empty()) return;
  std::string temp = file_ + ".new";
  {
    // The inner block closes the stream, and so flushes it, before the file is renamed.
    std::ofstream out(temp, std::ios::trunc);
    out << engine::Value(engine::Value::Object{{"lastAppOpen", static_cast<double>(lastAppOpen_)}}).toJson() << '\n';
    if (!out) return;
  }
  std::error_code ec;
  // The error_code form does not throw; if the move fails, this run goes on pacing from the times
  // in memory.
  std::filesystem::rename(temp, file_, ec);
}

}  // namespace platform
