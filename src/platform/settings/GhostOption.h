#pragma once
// Whether the player races a ghost of the level's best run (the settings'
// GHOST row): on unless turned off, kept in the player's settings file
// under kKey.
namespace platform {

class GhostOption {
 public:
  static constexpr const char* kKey = "ghost.shown";

  static bool shown();
  static void setShown(bool shown);
};

}  // namespace platform
