// Lobby operations of areas still to come (offers, special events, rewarded video and the social network,
// collections, banner marks). Each keeps its final name so init, the observers and the layout step are
// complete; they log what they were asked and change nothing yet.

#include "data/AdminFreeSpins.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"

using namespace qx;

// ---- offers and popups ----------------------------------------------------------------------------

void StageSelectLayer::loadFeaturedPromo() {}

// ---- social-network gifts -------------------------------------------------------------------------

void StageSelectLayer::updateFacebookGiftsAvailable(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::updateFacebookGiftsAvailable");
}

// ---- banner marks and server-granted free spins ---------------------------------------------------

void StageSelectLayer::adminFreeSpinsAvailable(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::adminFreeSpinsAvailable");
}

void StageSelectLayer::loadRotatingEventIndicator(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::loadRotatingEventIndicator");
}

void StageSelectLayer::showAdminFreeSpinsIndicators(AdminFreeSpins* freeSpins) {
    SmartLogger::log("StageSelectLayer::showAdminFreeSpinsIndicators - %s", freeSpins ? "granted" : "none");
}
