#pragma once
// The pages of a level-selection panel, generated into its authored node:
//
//   {"generate": "levelPages", "path": "Canvas/LevelSelection", "levels": 10, "perPage": 4,
//    ...object node with a LevelSelectionHandler, snowlevel or stuntlevelhandler}
//
// adds Page1 ... PageN (N = the component's number of level groups; only the
// first shown), each with up to perPage level buttons Level1, Level2, ...
// (with their Number, Glow, Complete and Video children; Complete holds the
// level's won mark, Won), and the page arrows Prev and Next; the component
// gets every reference to them, and a WonLevelBadges the won marks.
#include "engine/core/Value.h"

namespace engine {
class ContentLibrary;
}

namespace game {

class LevelPagesGenerator {
 public:
  static engine::Value build(const engine::Value& node, engine::ContentLibrary& content);
};

}  // namespace game
