/*
 * Keeps a list of scheduled notifications in memory and mirrors it to the settings store as JSON,
 * so that it outlives the process. Scheduling and cancelling change the list and then write it
 * back. At each frame end the due entries are taken out, recorded and handed to the presenter,
 * provided the game lacks focus. All of this shares one process-wide state, which attaching an
 * engine resets, so the presenter and the opening data must be set after that.
 */
#include "platform/notifications/LocalNotifications.h"

#include "engine/runtime/Engine.h"
#include "platform/clock/WallClock.h"
#include "platform/store/SettingsStore.h"

namespace platform {

namespace {

struct State {
  std::unique_ptr<NotificationPresenter> presenter;
  std::optional<std::string> openedFrom;
  // Empty means not read yet, which differs from a list that was read and holds nothing.
  std::optional<std::vector<Notification>> pending;  // read from the store on first use
  int shown = 0;
};

State& state() {
  static State s;
  return s;
}

void record(engine::Value::Object fields) {
  // With no engine running the event is dropped, so these calls also work outside a run.
  if (engine::Engine* e = engine::Engine::currentOrNull()) e->transcript().record("notification", std::move(fields));
}

engine::Value toValue(const Notification& n) {
  return engine::Value::Object{{"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon},
                               {"largeIcon", n.largeIcon}, {"data", n.data}, {"due", static_cast<int64_t>(n.due)}};
}

std::string textOf(const engine::Value& v, const char* key) {
  const engine::Value* f = v.find(key);
  // A missing or non-text field reads as empty text and does not spoil the entry; only the due
  // time is required.
  return f && f->isString() ? f->asString() : "";
}

// What the store holds; a value that is not our list reads as nothing pending.
std::vector<Notification>& pendingList() {
  State& s = state();
  if (s.pending) return *s.pending;
  // Set before the store is read, so that every return below has a list to refer to and a bad
  // value is parsed and warned about only once.
  s.pending.emplace();
  std::string text = SettingsStore::getString(LocalNotifications::kPendingKey, "");
  if (text.empty()) return *s.pending;
  try {
    engine::Value list = engine::parseJson(text, std::string("the store key ") + LocalNotifications::kPendingKey);
    if (!list.isArray()) throw engine::ContentError{"not a list"};
    for (const engine::Value& v : list.asArray()) {
      const engine::Value* due = v.find("due");
      if (!v.isObject() || !due || !due->isNumber()) throw engine::ContentError{"an entry without a due time"};
      s.pending->push_back({textOf(v, "title"), textOf(v, "text"), textOf(v, "smallIcon"), textOf(v, "largeIcon"),
                            textOf(v, "data"), static_cast<int64_t>(due->asNumber())});
    }
  } catch (const engine::ContentError& e) {
    engine::Log::warning(std::string("the store key ") + LocalNotifications::kPendingKey +
                         " holds no notification list (" + e.message + "); nothing is pending");
    // Entries before the faulty one were already added. If the second of three has no due time,
    // the first is dropped as well: the list is taken whole or not at all.
    s.pending->clear();
  }
  return *s.pending;
}

// Writes the whole list back; call it after each change to the list. An empty list removes the key
// instead of storing "[]".
void keep() {
  const auto& list = pendingList();
  if (list.empty()) {
    if (SettingsStore::hasKey(LocalNotifications::kPendingKey))
      SettingsStore::deleteKey(LocalNotifications::kPendingKey);
    return;
  }
  engine::Value::Array items;
  for (const Notification& n : list) items.push_back(toValue(n));
  SettingsStore::setString(LocalNotifications::kPendingKey, engine::Value(items).toJson());
}

}  // namespace

void LocalNotifications::attachTo(engine::Engine& e) {
  // Forgets the list in memory but not the stored one, so notifications from an earlier run are
  // read again on first use.
  state() = State{};
  // The callback holds the engine by reference, so it must not run after that engine is gone.
  e.onFrameEnd([&e] { LocalNotifications::showDue(e.hasFocus()); });
}

void LocalNotifications::setPresenter(std::unique_ptr<NotificationPresenter> presenter) {
  state().presenter = std::move(presenter);
}

void LocalNotifications::setOpenedFrom(std::optional<std::string> data) {
  state().openedFrom = std::move(data);
  if (state().openedFrom) record({{"action", "opened"}, {"data", *state().openedFrom}});
}

std::optional<std::string> LocalNotifications::openedFromNotification() { return state().openedFrom; }

void LocalNotifications::initializeNotifications(bool cancelPending) {
  // Loads the stored list first, so cancelling also reaches what an earlier run scheduled.
  auto& list = pendingList();
  record({{"action", "initialized"}, {"cancelPending", cancelPending}});
  if (!cancelPending || list.empty()) return;
  record({{"action", "cancelled"}, {"count", static_cast<int>(list.size())}});
  list.clear();
  keep();
}

void LocalNotifications::scheduleNotification(const std::string& title, const std::string& text,
                                              std::chrono::seconds delay, const std::string& smallIcon,
                                              const std::string& largeIcon, const std::string& customData) {
  // A negative delay counts as zero: the notification is due at once and shows at the next frame
  // end without focus.
  int64_t wait = delay.count() > 0 ? delay.count() : 0;
  Notification n{title, text, smallIcon, largeIcon, customData, WallClock::current().now() + wait};
  pendingList().push_back(n);
  keep();
  record({{"action", "scheduled"}, {"title", title}, {"text", text}, {"delay", static_cast<int64_t>(wait)},
          {"smallIcon", smallIcon}, {"largeIcon", largeIcon}, {"data", customData}});
}

std::vector<Notification> LocalNotifications::pending() { return pendingList(); }
int LocalNotifications::shownCount() { return state().shown; }

void LocalNotifications::showDue(bool focused) {
  State& s = state();
  // An unread list must not count as empty here, since the store may hold entries from an earlier
  // run. Once read and empty, the frame costs no clock call.
  if (focused || (s.pending && s.pending->empty())) return;
  auto& list = pendingList();
  int64_t now = WallClock::current().now();
  bool changed = false;
  // The index moves on only past entries that stay, because erasing shifts the next one into
  // place. At time 100 with dues 90, 120 and 100, the first is shown, 120 is kept, and the last is
  // shown, since due equal to now counts as due.
  for (size_t i = 0; i < list.size();) {
    if (list[i].due > now) {
      ++i;
      continue;
    }
    // A copy, because the erase below destroys the entry in the list.
    Notification n = list[i];
    list.erase(list.begin() + static_cast<long>(i));
    changed = true;
    ++s.shown;
    record({{"action", "shown"}, {"title", n.title}, {"text", n.text}, {"data", n.data}});
    if (s.presenter) s.presenter->present(n);
  }
  if (changed) keep();
}

}  // namespace platform
