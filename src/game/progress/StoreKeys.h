#pragma once
// Every key the game keeps in the settings store, with its type and the
// default its readers pass; a key with a number in it (a mode, a level, a
// vehicle, a lock overlay) is a NumberedKey, called with that number. The
// names are the saved file's names: never rename one.
#include "game/progress/StoreKey.h"

namespace game::keys {

// ---- The player's place in the game (read through PlayerPrefsHandler) ----
inline const IntKey Coins{"Coins", 0};
inline const IntKey VehicleSelected{"VehicleSelected", 0};
inline const IntKey SelectedMode{"SelectedMode", 0};
inline constexpr NumberedKey SelectedLevelWRTMode{"SelectedLevelWRTMode", "", 0};  // + mode: the level chosen
inline constexpr NumberedKey UnlockedLevelWRTMode{"UnlockedLevelWRTMode", "", 1};  // + mode: levels open

// ---- Flags and counters of the menu, the garage and level play ----
inline constexpr NumberedKey UnlockSingleVehicle{"UnlockSingleVehicle", "", 0};  // + vehicle: 1 when owned
inline constexpr NumberedKey vehicleVideos{"vehicle", "video", 0};               // videos watched toward it
inline constexpr NumberedKey announcmentOpened{"announcment", "_opened", 0};     // 1: its announcement was shown
inline constexpr NumberedKey Watched_Video_Mode{"Watched_Video_Mode", "", 0};    // + overlay: 1 when lifted
// "true" while the level being played was opened by a rewarded video; any
// other value, or none, counts as not.
inline const TextKey watchvideo{"watchvideo", ""};
bool levelOpenedByVideo();
void setLevelOpenedByVideo(bool opened);
inline const IntKey Watched_Video{"Watched_Video", 0};  // written, never read: the last level opened by video
inline const IntKey ModeSelection{"ModeSelection", 0};  // 1: open the menu at mode selection
inline const IntKey rateus{"rateus", 0};                // 1: never offer the rate-us panel again
inline const IntKey control{"control", 0};              // steering of the truck screen: 3 buttons, 5 wheel
inline const IntKey fb{"fb", 0};                        // 1: that social page's reward was paid
inline const IntKey insta{"insta", 0};
inline const IntKey yt{"yt", 0};


// ---- The truck screens' own progress ----
inline const IntKey Level_No{"Level_No", 0};  // one-based level, 1 to 10
inline const IntKey Levels_Unlockd{"Levels_Unlockd", 0};
inline const IntKey score{"score", 0};
inline const IntKey truck2{"truck2", 0};
inline const IntKey truck3{"truck3", 0};
inline const IntKey game_rated{"game_rated", 0};
inline const IntKey LevelUnlockRequest{"LevelUnlockRequest", 0};  // written, never read
inline constexpr NumberedKey Level_{"Level_", "", 0};             // 2 to 10: 1 opens that level's button

}  // namespace game::keys
