/*
 * Builds the calendar's screen in code and keeps it in step with RewardCalendar, which owns the
 * claims; the popup itself keeps just widget pointers and listeners. build() makes the tree, wires
 * the buttons to ClaimDay() and Close(), hides the root and fills in the changing texts through
 * refresh(). A press on a cell goes through ClaimDay() to RewardCalendar::claim(), and refresh()
 * then shows the result.
 */
#include "platform/calendar/RewardCalendarPopup.h"

#include <cstdio>

#include "engine/scene/Scene.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Widgets.h"
#include "platform/ui/UiBuilder.h"

// These names must match the strings build() gives to UiBuilder::button.
TREKMOOR_REGISTER(platform::RewardCalendarPopup, "RewardCalendarPopup", t) {
  t.handler("ClaimDay", &platform::RewardCalendarPopup::ClaimDay);
  t.handler("Close", &platform::RewardCalendarPopup::Close);
}

namespace platform {

namespace {
constexpr int32_t kOrder = 900;  // over the game's canvases, under the ads
const engine::Color kShade{0, 0, 0, 0.7f};
const engine::Color kPanel{0.13f, 0.16f, 0.19f, 1};
const engine::Color kCell{0.22f, 0.26f, 0.3f, 1};
const engine::Color kLight{1, 1, 1, 1};
const engine::Color kGold{1, 0.84f, 0.3f, 1};

// 3725 seconds gives "01:02:05". Hours are not wrapped at 24.
std::string clockText(std::chrono::seconds left) {
  long s = static_cast<long>(left.count());
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return text;
}
}  // namespace

RewardCalendarPopup* RewardCalendarPopup::build(engine::Scene& scene) {
  const CalendarContent& content = RewardCalendar::content();
  engine::GameObject* root = UiBuilder::canvas(scene, "RewardCalendar", kOrder);
  UiBuilder::image(*root, kShade);
  auto* popup = root->addComponent<RewardCalendarPopup>();
  engine::GameObject* panel = UiBuilder::centred(*root, "Panel", {0, 0}, {1560, 760});
  // The panel's sprite also decides whether the title, labels, rewards and timer are bold; the
  // cells and the close button test their own sprites.
  bool styled = !content.panelSprite.empty();
  UiBuilder::image(*panel, styled ? kLight : kPanel, content.panelSprite);
  UiBuilder::text(*UiBuilder::centred(*panel, "Title", {0, -300}, {1400, 90}), content.title, 64, kGold)
      ->setBold(styled);
  for (size_t i = 0; i < content.days.size(); ++i) {
    int32_t day = static_cast<int32_t>(i) + 1;
    // Index 3 is the middle of seven, so the centres run from -630 to 630. Cells 190 wide on a
    // step of 210 leave gaps of 20.
    float x = (static_cast<float>(i) - 3) * 210;
    engine::GameObject* cell = UiBuilder::centred(*panel, "Day" + std::to_string(day), {x, 0}, {190, 320});
    UiBuilder::image(*cell, content.cellSprite.empty() ? kCell : kLight, content.cellSprite);
    // The picture lies over the cell, so it is kept out of pointer hits to leave presses to the
    // cell's button.
    UiBuilder::image(*UiBuilder::centred(*cell, "Picture", {0, -20}, {150, 150}), kLight, content.days[i].sprite)
        ->raycastTarget = false;
    UiBuilder::text(*UiBuilder::centred(*cell, "Label", {0, -130}, {190, 50}), "Day " + std::to_string(day), 34,
                    kLight)
        ->setBold(styled);
    UiBuilder::text(*UiBuilder::centred(*cell, "Reward", {0, 80}, {190, 50}), std::to_string(content.days[i].reward),
                    38, kGold)
        ->setBold(styled);
    Cell c;
    c.state = UiBuilder::text(*UiBuilder::centred(*cell, "State", {0, 130}, {190, 44}), "", 28, kLight);
    // The day travels with the button as the argument of ClaimDay().
    c.button = UiBuilder::button(*cell, *popup, "ClaimDay", day);
    // Pushed in day order, because refresh() takes index i as day i + 1.
    popup->cells_.push_back(c);
  }
  popup->timer_ = UiBuilder::text(*UiBuilder::centred(*panel, "Timer", {0, 260}, {1400, 60}), "", 40, kLight);
  popup->timer_->setBold(styled);
  engine::GameObject* close = UiBuilder::box(*panel, "Close", {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {100, 100});
  bool closeSprite = !content.closeSprite.empty();
  UiBuilder::image(*close, closeSprite ? kLight : kCell, content.closeSprite);
  UiBuilder::button(*close, *popup, "Close");
  close->addComponent<engine::KeyShortcut>()->actions = {"back"};
  if (!closeSprite) UiBuilder::text(*UiBuilder::centred(*close, "Label", {0, 0}, {90, 90}), "X", 52, kLight);
  root->setActive(false);
  // The state and timer texts were made empty and get their first words here.
  popup->refresh();
  return popup;
}

void RewardCalendarPopup::refresh() {
  bool due = RewardCalendar::rewardDue();
  int32_t next = RewardCalendar::nextRewardDay(), claimed = RewardCalendar::claimedDays();
  for (size_t i = 0; i < cells_.size(); ++i) {
    int32_t day = static_cast<int32_t>(i) + 1;
    // At most one cell can be pressed, and none once today's reward is taken.
    bool claimable = due && day == next;
    cells_[i].button->setInteractable(claimable);
    // With days 1 to 3 claimed and a reward due, cells 1 to 3 read "Claimed", cell 4 "Claim" and
    // the rest stay blank.
    cells_[i].state->setText(day <= claimed ? "Claimed" : claimable ? "Claim" : "");
  }
  auto left = RewardCalendar::timeUntilNextReward();
  timer_->setText(left.count() == 0 ? "Your reward is ready" : "Next reward in " + clockText(left));
}

void RewardCalendarPopup::ClaimDay(int32_t day) {
  // Asks again at the press, since the date may have changed after the cells were last refreshed;
  // a day that no longer fits claims nothing.
  if (RewardCalendar::rewardDue() && day == RewardCalendar::nextRewardDay()) RewardCalendar::claim();
  refresh();
}

void RewardCalendarPopup::Close() { RewardCalendar::hideCalendar(); }

}  // namespace platform
