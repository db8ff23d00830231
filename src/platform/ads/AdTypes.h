#pragma once
// The words of ad requests: banner slots and kinds, the preferred networks of
// interstitials, and the formats the house network serves.
#include <functional>
#include <string>

namespace platform {

enum class BannerSlot { TopLeft, TopLeftBox };
enum class BannerKind { Standard };
// Preferences the game states for interstitials; EngineNetwork is the ad
// network of the engine's maker.
enum class AdNetwork { AdMob, EngineNetwork, AppLovin };
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// How readily the house network has ads in this run: at once, never, or
// after loading times like a real network's.
enum class AdAvailability { Ready, None, Slow };
// A run's rewarded videos: left to the player's close button, watched to the
// end and closed, closed at once (early), or never available.
enum class RewardedScript { Player, Complete, Early, Unavailable };
// A run's app-open ad: as the network has it, or forced ready or not.
enum class AppOpenScript { Network, Ready, Unready };

// The close call of a rewarded video: whether it was watched to its end, and
// the name of the network that served it.
using RewardedClosed = std::function<void(bool completed, const std::string& network)>;

const char* slotName(BannerSlot slot);
const char* networkName(AdNetwork network);
const char* formatName(AdFormat format);

}  // namespace platform
