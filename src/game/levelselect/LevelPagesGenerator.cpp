/*
 * Expands one level-select node into pages of level buttons with a pair of arrows. build works on
 * a copy of the node, finds its screen component, and checks that the screen type has enough page
 * fields for the levels asked for. It then adds the pages as children and writes their paths into
 * the screen's fields, so the node names and the path strings must agree. Bad input ends in a
 * ContentError.
 */
#include "game/levelselect/LevelPagesGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneBuilder.h"
#include "game/garage/SceneNodes.h"

namespace game {

using engine::Value;

namespace {

constexpr const char* kGenerator = "levelPages";
constexpr const char* kScreens[] = {"LevelSelectionHandler", "snowlevel", "stuntlevelhandler"};
constexpr float kButtonSize = 250;
constexpr float kButtonSpacing = 330;

// Both bounds are allowed. NaN is rejected because it differs from its own floor, and infinity
// because it exceeds max.
int wholeNumber(Value v, const char* key, int min, int max) {
  if (!v.isNumber() || v.asNumber() != std::floor(v.asNumber()) || v.asNumber() < min || v.asNumber() > max)
    throw engine::ContentError{std::string(kGenerator) + ": \"" + key + "\" must be a whole number from " +
                               std::to_string(min) + " to " + std::to_string(max)};
  return static_cast<int>(v.asNumber());
}

// The screen component of the node and its type's number of level groups.
Value& screenOf(Value& node, std::string& type, int& groups) {
  for (const char* candidate : kScreens) {
    Value* list = node.find("components");
    if (!list || !list->isArray()) break;
    for (Value& c : list->asArray()) {
      const Value* t = c.find("type");
      if (!t || !t->isString() || t->asString() != candidate) continue;
      type = candidate;
      const engine::TypeInfo* info = engine::TypeRegistry::instance().find(type);
      // Counts consecutive fields from levelGroup1 and stops at the first gap, so 1, 2, 3 and 5
      // count as 3. A type unknown to the registry gets 0, which build then refuses, as it needs
      // at least one page.
      groups = 0;
      while (info && info->field("levelGroup" + std::to_string(groups + 1))) ++groups;
      return c;
    }
  }
  throw engine::ContentError{std::string(kGenerator) +
                             ": the node needs a LevelSelectionHandler, snowlevel or stuntlevelhandler"};
}

// level counts from 0 and goes to the handlers that way, while the node name and the label show
// level + 1. build spells out the child names Glow, Video, Complete and Won in its paths, so
// renaming one here means changing it there.
Value levelButton(const std::string& screen, const std::string& type, int level, float x) {
  std::string n = std::to_string(level + 1);
  Value::Array components{SceneNodes::uiRect({x, 0}, {kButtonSize, kButtonSize}), SceneNodes::image("menu/level"),
                          SceneNodes::button(screen, type, "SelectedLevel", level),
                          Value::Object{{"type", "ShineEffect"}, {"enabled", false}}};
  // Index 2 is the button in the list above; inserting a component before it would put the sprite
  // on the wrong one.
  components[2].set("disabledSprite", "menu/level-locked");
  Value::Array children{
      SceneNodes::object(
          "Glow",
          {SceneNodes::uiRect({0, 0}, {kButtonSize + 36, kButtonSize + 36}), SceneNodes::image("menu/level-glow")}, {},
          false),
      SceneNodes::object("Number", {SceneNodes::uiRect({0, -14}, {kButtonSize, 140}), SceneNodes::text(n, 110)}),
      SceneNodes::object(
          "Complete", {SceneNodes::uiRect({0, 86}, {150, 44}), SceneNodes::image("menu/level-open")},
          {SceneNodes::object("Won", {SceneNodes::uiRect({0, 0}, {150, 44}), SceneNodes::image("menu/level-won")}, {},
                              false)},
          false),
      SceneNodes::object(
          "Video",
          {SceneNodes::uiRect({0, 88}, {200, 64}), SceneNodes::image("menu/video-badge"),
           SceneNodes::button(screen, type, "WatchVideoforLevel", level)},
          {SceneNodes::object("Label", {SceneNodes::uiRect({18, 0}, {150, 60}), SceneNodes::text("UNLOCK", 30)})})};
  return SceneNodes::object("Level" + n, std::move(components), std::move(children));
}

Value arrow(const std::string& screen, const std::string& type, bool next) {
  Value::Array components{SceneNodes::uiRect({next ? 820.0f : -820.0f, 0}, {170, 170}),
                          SceneNodes::image(next ? "menu/arrow-right" : "menu/arrow-left"),
                          SceneNodes::button(screen, type, next ? "NextBtnPressed" : "PrevBtnPressed"),
                          Value::Object{{"type", "UiTween"}, {"amount", Value::Array{0.12, 0.12, 0}}}};
  components[2].set("disabledSprite", next ? "menu/arrow-right-off" : "menu/arrow-left-off");
  // Prev starts disabled because there is no page before the first.
  if (!next) components[2].set("interactable", false);
  return SceneNodes::object(next ? "Next" : "Prev", std::move(components));
}

}  // namespace

Value LevelPagesGenerator::build(const Value& node, engine::ContentLibrary&) {
  Value out = node;
  out.erase("generate");
  std::string path = SceneNodes::takePath(out, kGenerator);
  int levels = wholeNumber(SceneNodes::take(out, "levels", kGenerator), "levels", 1, 100);
  int perPage = wholeNumber(SceneNodes::take(out, "perPage", kGenerator), "perPage", 1, 8);
  std::string type;
  int groups = 0;
  Value& screen = screenOf(out, type, groups);
  // Rounds up: 20 levels at 8 a page give 27 / 8 = 3 pages.
  int pagesNeeded = (levels + perPage - 1) / perPage;
  if (pagesNeeded > groups)
    throw engine::ContentError{std::string(kGenerator) + ": " + std::to_string(levels) + " levels at " +
                               std::to_string(perPage) + " a page need " + std::to_string(pagesNeeded) + " pages; " +
                               type + " has " + std::to_string(groups)};

  Value::Array buttons, videos, glows, completes, wonBadges;
  // Runs over the type's groups, not just the pages needed, so each levelGroup field gets a node
  // even when its page is empty.
  for (int page = 0; page < groups; ++page) {
    int first = page * perPage;
    // With 10 levels at 4 a page, the third page holds 2 and the fourth would get -2, which the
    // max turns into 0.
    int count = std::max(0, std::min(perPage, levels - first));
    Value::Array row;
    for (int k = 0; k < count; ++k) {
      // Centres the row on 0: four buttons stand at -495, -165, 165 and 495, and a lone one at 0.
      float x = (static_cast<float>(k) - static_cast<float>(count - 1) / 2) * kButtonSpacing;
      row.push_back(levelButton(path, type, first + k, x));
      // Must match the names given to the page and the button. The five lists grow together, so
      // entry i of each belongs to level index i.
      std::string at = path + "/Page" + std::to_string(page + 1) + "/Level" + std::to_string(first + k + 1);
      buttons.push_back(at);
      videos.push_back(at + "/Video");
      glows.push_back(at + "/Glow");
      completes.push_back(at + "/Complete");
      wonBadges.push_back(at + "/Complete/Won");
    }
    Value pageNode = SceneNodes::object(
        "Page" + std::to_string(page + 1),
        {Value::Object{{"type", "UiRect"}, {"position", Value::Array{0, 20}}, {"size", Value::Array{1500, 320}}}},
        std::move(row), page == 0);
    SceneNodes::addChild(out, std::move(pageNode));
    screen.set("levelGroup" + std::to_string(page + 1), path + "/Page" + std::to_string(page + 1));
  }
  SceneNodes::addChild(out, arrow(path, type, false));
  SceneNodes::addChild(out, arrow(path, type, true));
  screen.set("levelsArrayBtn", std::move(buttons));
  screen.set("WatchVideoBtn", std::move(videos));
  screen.set("clickGlowImages", std::move(glows));
  screen.set("completeImages", std::move(completes));
  screen.set("prevBtn", path + "/Prev");
  screen.set("nextBtn", path + "/Next");
  // Comes after the last use of screen, which refers into this same array: adding an element may
  // move the others and leave that reference dangling.
  out.find("components")
      ->asArray()
      .push_back(Value::Object{{"type", "WonLevelBadges"}, {"badges", std::move(wonBadges)}});
  return out;
}

}  // namespace game
