/*
 * Pins down what a saved game depends on: the name, type and default of the declared keys, and the
 * scene and level count behind each mode number. The key checks run once per row of a table,
 * writing through the declared key and looking the result up by a name spelled out here, so a
 * renamed key fails instead of silently losing a player's progress. The mode checks compare
 * GameMode with the scene files in the content directory, so code and content cannot drift apart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <variant>

#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"
#include "game/progress/GameMode.h"
#include "game/progress/StoreKeys.h"
#include "platform/store/SettingsStore.h"

using game::GameMode;
using platform::SettingsStore;
using platform::StoredValue;
namespace keys = game::keys;

namespace {

// A declared key, the name it must have in the saved file and the value a
// reader gets from a fresh store.
struct KeyCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique.
  const char* label;
  // Functions returning a StoredValue let integer and text keys stand in one table.
  std::function<StoredValue()> read;
  std::function<void(int32_t)> write;  // writes a value that is not the default
  std::string name;
  StoredValue fallback;
};

// T is deduced from both the key and the fallback, and the two must agree. That is why the text
// key's row passes std::string() and not a bare literal.
template <class T>
KeyCase keyCase(const char* label, const game::StoreKey<T>& key, std::string name, T fallback) {
  // The key is captured by value, because calls such as SelectedLevelWRTMode(2) can yield a
  // temporary that is gone before the test runs.
  return {label, [key] { return StoredValue(key.get()); },
          [key](int32_t n) {
            // Only the branch that fits T is compiled; the other would not accept the argument. A
            // 7 is saved as the integer 7 or as the text "7".
            if constexpr (std::is_same_v<T, int32_t>) key.set(n);
            else key.set(std::to_string(n));
          },
          std::move(name), StoredValue(std::move(fallback))};
}

// The names are written out in full, odd spellings included, since saved files hold them that way.
// Numbered keys do not all end in their number: 4 gives vehicle4video. Only UnlockedLevelWRTMode
// falls back to 1, as a mode starts with one level open.
std::vector<KeyCase> keyCases() {
  return {
      keyCase("Coins", keys::Coins, "Coins", 0),
      keyCase("VehicleSelected", keys::VehicleSelected, "VehicleSelected", 0),
      keyCase("SelectedMode", keys::SelectedMode, "SelectedMode", 0),
      keyCase("SelectedLevelWRTMode2", keys::SelectedLevelWRTMode(2), "SelectedLevelWRTMode2", 0),
      keyCase("UnlockedLevelWRTMode3", keys::UnlockedLevelWRTMode(3), "UnlockedLevelWRTMode3", 1),
      keyCase("UnlockSingleVehicle12", keys::UnlockSingleVehicle(12), "UnlockSingleVehicle12", 0),
      keyCase("vehicle4video", keys::vehicleVideos(4), "vehicle4video", 0),
      keyCase("announcment1_opened", keys::announcmentOpened(1), "announcment1_opened", 0),
      keyCase("Watched_Video_Mode0", keys::Watched_Video_Mode(0), "Watched_Video_Mode0", 0),
      keyCase("watchvideo", keys::watchvideo, "watchvideo", std::string()),
      keyCase("Watched_Video", keys::Watched_Video, "Watched_Video", 0),
      keyCase("ModeSelection", keys::ModeSelection, "ModeSelection", 0),
      keyCase("rateus", keys::rateus, "rateus", 0),
      keyCase("control", keys::control, "control", 0),
      keyCase("fb", keys::fb, "fb", 0),
      keyCase("insta", keys::insta, "insta", 0),
      keyCase("yt", keys::yt, "yt", 0),
      keyCase("Level_No", keys::Level_No, "Level_No", 0),
      keyCase("Levels_Unlockd", keys::Levels_Unlockd, "Levels_Unlockd", 0),
      keyCase("score", keys::score, "score", 0),
      keyCase("truck2", keys::truck2, "truck2", 0),
      keyCase("truck3", keys::truck3, "truck3", 0),
      keyCase("game_rated", keys::game_rated, "game_rated", 0),
      keyCase("LevelUnlockRequest", keys::LevelUnlockRequest, "LevelUnlockRequest", 0),
      keyCase("Level_10", keys::Level_(10), "Level_10", 0),
  };
}

class StoreKeys : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>()); }
};

}  // namespace

// The declared keys are the saved file's names, typed as before, with the
// defaults their readers always passed.
TEST_P(StoreKeys, AreTheSavedNamesWithTheirTypesAndDefaults) {
  const KeyCase& c = GetParam();
  // Has to come before the write, while the store is still empty and the fallback is what gets
  // read.
  EXPECT_EQ(c.read(), c.fallback);
  c.write(7);
  auto stored = SettingsStore::peek(c.name);
  ASSERT_TRUE(stored) << "nothing saved under " << c.name;
  // The index tells which type the variant holds, so an integer key saved as text fails here even
  // if its digits are right.
  EXPECT_EQ(stored->index(), c.fallback.index()) << "saved as the other type";
  EXPECT_EQ(c.read(), *stored);
}

INSTANTIATE_TEST_SUITE_P(Declared, StoreKeys, ::testing::ValuesIn(keyCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Clearing the flag saves the text "false" and does not remove the key, so a reader has to compare
// with "true" and not ask whether the key exists.
TEST(StoreKeysVideoFlag, OnlyTrueCountsAndTheFlagIsWrittenAsText) {
  SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
  EXPECT_FALSE(keys::levelOpenedByVideo());
  keys::setLevelOpenedByVideo(true);
  EXPECT_EQ(SettingsStore::getString("watchvideo"), "true");
  EXPECT_TRUE(keys::levelOpenedByVideo());
  keys::setLevelOpenedByVideo(false);
  EXPECT_EQ(SettingsStore::getString("watchvideo"), "false");
  EXPECT_FALSE(keys::levelOpenedByVideo());
}

namespace {

// The number of level objects under "Levels" in a gameplay scene file.
size_t levelCount(const std::string& scene) {
  std::ifstream in(std::string(TREKMOOR_CONTENT_DIR) + "/scenes/main/" + scene + ".json");
  std::stringstream text;
  text << in.rdbuf();
  engine::Value file = engine::parseJson(text.str(), scene);
  // Looks only at the top level of the file and passes over objects without a name. Finding no
  // "Levels" gives 0, which cannot match a mode, as each expects at least 10 levels.
  for (const engine::Value& o : file.find("objects")->asArray())
    if (const engine::Value* name = o.find("name"); name && name->asString() == "Levels")
      return o.find("children")->asArray().size();
  return 0;
}

}  // namespace

// Mode numbers are saved: each keeps its scene, and its last level index is
// the last level its scene holds.
TEST(GameModes, EachNumberKeepsItsSceneAndItsSceneHoldsEveryLevelIndex) {
  struct Case {
    int32_t number;
    const char* scene;
    int32_t lastLevel;
    bool cargo;
  };
  // The last level is an index from 0, so 9 stands for ten levels and 29 for thirty.
  const Case cases[] = {{0, "GamePlay", 9, false}, {1, "GamePlay2", 9, false}, {2, "GamePlay3", 9, true},
                        {3, "newmode", 29, false}};
  // Makes a newly added mode fail until it has a row here.
  ASSERT_EQ(GameMode::all().size(), std::size(cases));
  for (const Case& c : cases) {
    const GameMode* m = GameMode::of(c.number);
    ASSERT_TRUE(m) << c.number;
    EXPECT_STREQ(m->scene, c.scene);
    EXPECT_EQ(m->lastLevel, c.lastLevel) << c.scene;
    EXPECT_EQ(GameMode::isCargo(c.number), c.cargo) << c.scene;
    EXPECT_EQ(levelCount(c.scene), static_cast<size_t>(c.lastLevel + 1)) << c.scene;
  }
  // -1 and 4 lie just outside the valid numbers. isCargo has to answer false for them too,
  // although there is no mode to ask.
  for (int32_t none : {-1, 4, 5}) {
    EXPECT_EQ(GameMode::of(none), nullptr) << none;
    EXPECT_FALSE(GameMode::isCargo(none)) << none;
  }
}
