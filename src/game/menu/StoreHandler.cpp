/*
 * Requests a rewarded video and hands it CashFunction as the callback, which credits the coins
 * through PlayerPrefsHandler.
 */
#include "game/menu/StoreHandler.h"

#include "game/menu/MainMenuHandler.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/RewardedVideo.h"

TREKMOOR_REGISTER(game::StoreHandler, "StoreHandler", t) {
  t.handler("GetCash", &game::StoreHandler::GetCash);
  t.handler("CashFunction", &game::StoreHandler::CashFunction);
}

namespace game {

void StoreHandler::GetCash() {
  MainMenuHandler* menu = MainMenuHandler::Instance();
  // Without a menu instance the request goes out with a null offline panel.
  platform::RewardedVideo::request(menu ? menu->offlinePanel : nullptr, [this] { CashFunction(); });
}

void StoreHandler::CashFunction() { PlayerPrefsHandler::addCoins(500); }

}  // namespace game
