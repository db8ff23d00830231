#pragma once
// The days of the daily-reward calendar, from the content's calendar.json:
//   {"title": TEXT, "days": [{"reward": COINS, "sprite": SPRITE}, ... seven],
//    "look": {"panel": SPRITE, "cell": SPRITE, "close": SPRITE}}
// The look is optional: the sprites of the popup's panel, day cells and close
// button, so it is drawn like the game's own panels (plain boxes without it).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
class ContentLibrary;
}

namespace platform {

struct CalendarDay {
  int32_t reward = 0;
  std::string sprite;
};

struct CalendarContent {
  static constexpr const char* kFile = "calendar.json";
  static constexpr int kDays = 7;

  std::string title;
  std::vector<CalendarDay> days;  // day 1 first
  std::string panelSprite, cellSprite, closeSprite;

  // Throws engine::ContentError naming the file and the entry at fault.
  static CalendarContent read(engine::ContentLibrary& content);
  // The content check: the file reads and every day's sprite is a known one.
  static std::vector<std::string> check(engine::Engine& e);
};

}  // namespace platform
