// Lobby operations of areas still to come (offers, special events, rewarded video and the social network,
// collections, banner marks). Each keeps its final name so init, the observers and the layout step are
// complete; they log what they were asked and change nothing yet.

#include "data/AdminFreeSpins.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"

using namespace qx;

// ---- offers and popups ----------------------------------------------------------------------------

void StageSelectLayer::onSpecialGift(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::onSpecialGift");
}

void StageSelectLayer::onSalePromo(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::onSalePromo");
}

void StageSelectLayer::manageFacebookLoginGift(float dt) {
    (void)dt;
    SmartLogger::log("StageSelectLayer::manageFacebookLoginGift - prize %lld", static_cast<long long>(_facebookLoginPrize));
}

void StageSelectLayer::displayChristmasMorningLayer() {
    SmartLogger::log("StageSelectLayer::displayChristmasMorningLayer");
}

void StageSelectLayer::checkSpecialGift() {
    SmartLogger::log("StageSelectLayer::checkSpecialGift");
}

void StageSelectLayer::checkDisplaySalePromo() {}

void StageSelectLayer::displayPromoOrRateUs() {
    SmartLogger::log("StageSelectLayer::displayPromoOrRateUs");
}

void StageSelectLayer::loadFeaturedPromo() {}

void StageSelectLayer::shootCoinsFromLobbyFeaturePromo() {}

void StageSelectLayer::unlockFeaturedLobbyMovement() {}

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
