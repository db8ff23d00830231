#pragma once
// What the three level-selection panels share: the levels of the selected
// mode as buttons on pages with two page arrows; levels below the mode's
// unlocked count are open, each locked one has a video button that opens it
// for this visit; a level button selects that level, and play starts the
// loading screen for the mode's gameplay scene. The panels differ in their
// number of pages and in the analytics event of play (see the subclasses).
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Widgets.h"

namespace game {

class LevelSelectionScreen : public engine::Component {
  TREKMOOR_REFLECT(LevelSelectionScreen)
 public:
  std::vector<engine::GameObject*> levelsArrayBtn;
  std::vector<engine::GameObject*> WatchVideoBtn;
  std::vector<engine::Image*> clickGlowImages;
  std::vector<engine::Image*> completeImages;
  engine::GameObject* nextBtn = nullptr;
  engine::GameObject* prevBtn = nullptr;
  engine::AudioSource* btnclicked = nullptr;
  engine::AudioClip* btnclip = nullptr;
  int32_t levelgrpNo = 0;

  void onEnable() override;

  void NextBtnPressed();
  void PrevBtnPressed();
  void SelectedLevel(int32_t levelNo);
  void PlayBtnPressed();
  void WatchVideoforLevel(int32_t Level);
  void WatchAdToUnlockLevel(int32_t levelIndex);

 protected:
  // The pages in order (levelGroup1 first).
  virtual std::vector<engine::GameObject*> levelGroups() const = 0;
  // Sends "LoadingGame" on play.
  virtual bool reportsLoading() const { return false; }

 private:
  void showPage(int32_t page);
  void openLevel(int32_t index);
  void click();

  int32_t modeNumber = 0;
  int32_t LevelVideoIndex = 0;
};

}  // namespace game
