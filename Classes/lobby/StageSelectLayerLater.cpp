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

// ---- special timed events -------------------------------------------------------------------------

void StageSelectLayer::manageSpecialEvents(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::manageSpecialEvents");
}

void StageSelectLayer::manageSpecialTimedEventsOnEnter() {
    SmartLogger::log("StageSelectLayer::manageSpecialTimedEventsOnEnter");
}

void StageSelectLayer::onSpecialEventIndicationUpdate() {}

void StageSelectLayer::promptNextSpecialEventInfo() {}

void StageSelectLayer::onNextSpecialEventPromptClosed() {}

// ---- rewarded video and the social network --------------------------------------------------------

void StageSelectLayer::syncInformationChanged(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::syncInformationChanged");
}

void StageSelectLayer::didLoginToFacebook(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::didLoginToFacebook");
}

void StageSelectLayer::didLogoutFromFacebook(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::didLogoutFromFacebook");
}

void StageSelectLayer::onFaceBook(Ref* sender) {
    (void)sender;
    SmartLogger::log("StageSelectLayer::onFaceBook");
}

void StageSelectLayer::onFBConnected(Ref* sender) {
    (void)sender;
    SmartLogger::log("StageSelectLayer::onFBConnected");
}

void StageSelectLayer::setChangeAvatar(bool change) {
    _changeAvatar = change;
}

void StageSelectLayer::receiveSyncInformation() {
    SmartLogger::log("StageSelectLayer::receiveSyncInformation");
}

void StageSelectLayer::onToggleFreeCoinsButtonWithFacebookButton(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::onToggleFreeCoinsButtonWithFacebookButton");
}

void StageSelectLayer::toggleFreeCoinsButtonWithFacebookButton(bool showVideo) {
    _watchVideoShown = showVideo;
    SmartLogger::log("StageSelectLayer::toggleFreeCoinsButtonWithFacebookButton - %d", showVideo ? 1 : 0);
}

void StageSelectLayer::toggleWatchVideoForFreeCoinsAnimation(bool on) {
    (void)on;
}

void StageSelectLayer::onShootCoinsFromWatchVideoForFreeCoinsButton(Ref* object) {
    (void)object;
}

void StageSelectLayer::shootCoinsFromWatchVideoForFreeCoinsButton(Ref* object) {
    (void)object;
}

void StageSelectLayer::onWatchVideoForFreeCoins(Ref* sender) {
    (void)sender;
    SmartLogger::log("StageSelectLayer::onWatchVideoForFreeCoins");
}

void StageSelectLayer::onWatchVideoForFreeCoinsSummaryPopup(Ref* object) {
    (void)object;
}

void StageSelectLayer::removeWatchVideoForFreeCoinsPopup() {}

void StageSelectLayer::removeWatchVideoForFreeCoinsPopupAndStartVideo() {}

// ---- collections and super cards ------------------------------------------------------------------

void StageSelectLayer::onCollectionUpdateEvent(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::onCollectionUpdateEvent");
}

void StageSelectLayer::updateUnseenSuperCardsCount(Ref* object) {
    (void)object;
}

void StageSelectLayer::onFeatureDownloadFinished(Ref* object) {
    (void)object;
    SmartLogger::log("StageSelectLayer::onFeatureDownloadFinished");
}

void StageSelectLayer::onCollectionZonePressed(Ref* sender) {
    (void)sender;
    SmartLogger::log("StageSelectLayer::onCollectionZonePressed");
}
