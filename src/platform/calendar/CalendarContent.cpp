/*
 * Turns calendar.json into a CalendarContent, stopping at the first entry that does not fit.
 * read() tests the title, then the days, then the optional look, and sends each failure through
 * fault(), which throws with the file and entry named. check() runs the same read and then hands
 * the day sprites to ContentFaults, whose list it returns.
 */
#include "platform/calendar/CalendarContent.h"

#include <cmath>

#include "engine/core/Value.h"
#include "engine/runtime/ContentFaults.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ContentLibrary.h"

namespace platform {

namespace {
// Does not return, so the code after each test can rely on the value having the right type.
[[noreturn]] void fault(const std::string& where, const std::string& what) {
  throw engine::ContentError{std::string(CalendarContent::kFile) + ": " + where + ": " + what};
}
}  // namespace

CalendarContent CalendarContent::read(engine::ContentLibrary& content) {
  const engine::Value& root = content.file(kFile);
  CalendarContent c;
  const engine::Value* title = root.find("title");
  if (!title || !title->isString()) fault("title", "expected a text");
  c.title = title->asString();
  const engine::Value* days = root.find("days");
  // The count must be exact: RewardCalendar takes the claimed day minus one, 0 to 6, as an index
  // without testing it.
  if (!days || !days->isArray() || days->asArray().size() != kDays)
    fault("days", "expected a list of " + std::to_string(kDays) + " days");
  for (size_t i = 0; i < days->asArray().size(); ++i) {
    const engine::Value& d = days->asArray()[i];
    std::string where = "days[" + std::to_string(i) + "]";
    const engine::Value* reward = d.find("reward");
    const engine::Value* sprite = d.find("sprite");
    // The range is tested before the cast to int32_t below: 0 and 2147483647 pass, 2147483648 does
    // not, and 2.5 fails because its floor is 2.
    if (!reward || !reward->isNumber() || reward->asNumber() < 0 || reward->asNumber() > INT32_MAX ||
        reward->asNumber() != std::floor(reward->asNumber()))
      fault(where + ".reward", "expected a whole number of coins from 0 up");
    if (!sprite || !sprite->isString() || sprite->asString().empty())
      fault(where + ".sprite", "expected a sprite name");
    c.days.push_back({static_cast<int32_t>(reward->asNumber()), sprite->asString()});
  }
  if (const engine::Value* look = root.find("look")) {
    if (!look->isObject()) fault("look", "expected {\"panel\": SPRITE, \"cell\": SPRITE, \"close\": SPRITE}");
    // Pairs each key with the member it fills. A key left out keeps its member empty, which the
    // popup draws as a plain box.
    for (auto [key, out] : {std::pair{"panel", &c.panelSprite}, {"cell", &c.cellSprite}, {"close", &c.closeSprite}}) {
      const engine::Value* v = look->find(key);
      if (v && (!v->isString() || v->asString().empty())) fault(std::string("look.") + key, "expected a sprite name");
      if (v) *out = v->asString();
    }
    // Refuses other keys, so a misspelt "cel" is reported and does not just leave the cells plain.
    for (const auto& [key, value] : look->asObject())
      if (key != "panel" && key != "cell" && key != "close") fault("look." + key, "unknown key");
  }
  return c;
}

std::vector<std::string> CalendarContent::check(engine::Engine& e) {
  engine::ContentFaults faults(e);
  faults.reading([&] {
    CalendarContent calendar = read(e.content());
    for (size_t i = 0; i < calendar.days.size(); ++i)
      faults.sprite(std::string(kFile) + ": days[" + std::to_string(i) + "].sprite", calendar.days[i].sprite);
  });
  return faults.list();
}

}  // namespace platform
