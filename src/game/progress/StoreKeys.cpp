/*
 * Keeps the opened-by-video flag as text; only exactly "true" reads as set.
 */
#include "game/progress/StoreKeys.h"

namespace game::keys {

bool levelOpenedByVideo() { return watchvideo.get() == "true"; }
void setLevelOpenedByVideo(bool opened) { watchvideo.set(opened ? "true" : "false"); }

}  // namespace game::keys
