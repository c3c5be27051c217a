// The lobby's side of the rewarded videos and the social network. One place of the bottom bar holds the
// watch-video button, the connect button and the connected mark, one of them visible at a time; a video
// watched from it ends in the summary popup, whose payout flies coins to the balance. Also the reaction to
// player data restored from the server.

#include <cstdlib>
#include <string>

#include "data/AdsAndSyncGlobals.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/TaskManager.h"
#include "renderer/ScreenOpening.h"
#include "skeleton/SkeletonAnimation.h"
#include "social/AdManager.h"
#include "social/FacebookManager.h"
#include "social/RewardedVideoAdsWatchMoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Number of coins drawn in a flight, whatever was paid: a reward of 5 and one of 500 both send 15.
constexpr int kCoinsPerFlight = 15;

// Tolerates a null item, so callers can pass the button members without checking that the bar
// created them.
void showItem(MenuItem* item, bool shown) {
    if (item) item->setVisible(shown);
}

}  // namespace

// ---- the shared place of the bottom bar -----------------------------------------------------------

void StageSelectLayer::toggleFreeCoinsButtonWithFacebookButton(bool showVideo) {
    // A request for the state already shown ends here, so a repeated "show" neither rebuilds the
    // figure nor restarts its idle animation.
    if (!_watchVideoArea || _watchVideoArea->isVisible() == showVideo) return;
    _watchVideoArea->setEnabled(showVideo);
    _watchVideoArea->setVisible(showVideo);
    // The figure is a child of the layer, not of the button, so hiding the button would leave it
    // on screen; it has to be switched separately.
    toggleWatchVideoForFreeCoinsAnimation(showVideo);
    if (_watchVideoArea->isVisible()) {
        showItem(_facebookConnectButton, false);
        showItem(_facebookConnectedButton, false);
    } else {
        // The place falls back to whichever item matches the connection flag. A login or logout
        // that arrived while the video button was up changed only that flag, and this is where it
        // becomes visible.
        showItem(_facebookConnectButton, !_connectedToFacebook);
        showItem(_facebookConnectedButton, _connectedToFacebook);
    }
}

// Notification form of the toggle, with the state carried as text. Only the exact string "true"
// shows the button; "True", "1", a null object or one of another type all hide it.
void StageSelectLayer::onToggleFreeCoinsButtonWithFacebookButton(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    const bool show = text && text->getString() == "true";
    toggleFreeCoinsButtonWithFacebookButton(show);
    // Updated even when the toggle above returned early, so the flag follows the last request:
    // false after a show, true after a hide.
    g_shouldNotifyCachedVideo = !show;
}

// Removes any existing figure first, whichever way it is called, so at most one is on the layer.
// Turning on then builds a new one; turning off also gives up the decoded picture page.
void StageSelectLayer::toggleWatchVideoForFreeCoinsAnimation(bool on) {
    if (_watchVideoAnimation) {
        if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(_watchVideoAnimation)) skeleton->clearTrack(0);
        _watchVideoAnimation->stopAllActions();
        _watchVideoAnimation->removeFromParentAndCleanup(true);
        // Removal can free the node, so the pointer is cleared at once; otherwise the next call
        // would touch a dead object.
        _watchVideoAnimation = nullptr;
    }
    if (!on) {
        _watchVideoFigurePage.letGo();
        return;
    }
    SkeletonAnimation* figure = Tools::createSkeletonWithName("Others/SelectThemeScreen/rewarded_video_ads_spine", 1.f);
    if (!figure) return;
    // The page is held in a member, so it outlasts this call and stays until the animation is
    // switched off.
    if (!figure->getPagePicture().empty()) _watchVideoFigurePage.decode({figure->getPagePicture()});
    figure->setTimeScale(1.f);
    const Vec2 at = _facebookConnectButton ? _facebookConnectButton->getPosition() : Vec2();
    const Size size = _facebookConnectButton ? _facebookConnectButton->getContentSize() : Size();
    if (_facebookConnectButton) figure->setAnchorPoint(_facebookConnectButton->getAnchorPoint());
    // Placed relative to the connect button, even while that is hidden. With the button at (100,
    // 40) and a size of 200 x 80, the figure lands at (210, 82.4). Without a button, position and
    // size are both zero and it sits at the layer's origin.
    figure->setPosition(Vec2(at.x + 0.55f * size.width, at.y + 0.53f * size.height));
    figure->setScale(0.9f);
    addChild(figure, kVideoAnimationZOrder);
    figure->setAnimation(0, "idle", true);
    _watchVideoAnimation = figure;
}

// ---- watching, the summary popup, the coin flight -------------------------------------------------

void StageSelectLayer::onWatchVideoForFreeCoins(Ref* sender) {
    (void)sender;
    SmartLogger::log("user pressed watch rewarded video button. location: lobby");
    AnalyticX::reportQXEvent("REWARDED_VIDEO_ADS_WATCH_BUTTON_TAPPED", "parameters",
                             AnalyticX::locationParameters(StageSelectLayer::kLobbyVideoPlacement));
    AdManager::sharedManager()->playVideo(kLobbyVideoPlacement);
}

void StageSelectLayer::onWatchVideoForFreeCoinsSummaryPopup(Ref* object) {
    (void)object;
    // Built the frame after its pictures are decoded on the workers (the video may end in the frame of the tap
    // that played it), with the coins gathered by then.
    openScreenWhenDecoded(this, RewardedVideoAdsWatchMoreLayer::pictures(), [this] {
        AdManager* ads = AdManager::sharedManager();
        // Created before the earlier popup is removed: if creation fails, the return below leaves
        // the one on screen untouched.
        RewardedVideoAdsWatchMoreLayer* popup =
            RewardedVideoAdsWatchMoreLayer::createWithCoinsReward(ads->getCurrentAccumulatedCoins());
        if (!popup) return;
        // One summary at a time: a later one shows the coins gathered since, the earlier goes unpaid (the coins
        // stay gathered for the one that remains).
        removeChildByTag(kWatchMorePopupTag, true);
        // The tag is the only handle kept on the popup; the removal methods below find it by that.
        addChild(popup, kWatchMorePopupZOrder, kWatchMorePopupTag);
        popup->setVisible(true);

        Dictionary* parameters = AnalyticX::locationParameters(StageSelectLayer::kLobbyVideoPlacement);
        parameters->setObject(Integer::create(ads->getCurrentConsecutiveWatchedVideoAdsCount()), "gifts_count");
        parameters->setObject(Integer::create(ads->getVideoAdCoinsAwardAmountForLastVideo()), "rewardedcoins");
        AnalyticX::reportQXEvent("REWARDED_VIDEO_ADS_POPUP_IMPRESSION", "parameters", parameters);

        // The offer to watch again needs both the global switch and a video already cached for
        // this placement. It quotes the next video's award, while the event above reports the last
        // one's.
        if (g_fShouldDisplayVideoAds && ads->isVideoCachedInPlacement(kLobbyVideoPlacement)) {
            popup->setWatchMoreButton(true, ads->getVideoAdCoinsAwardAmountForNextVideo());
        }
    });
}

void StageSelectLayer::onShootCoinsFromWatchVideoForFreeCoinsButton(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    // Digits at the start, else 0; the amount does not change the flight.
    const long amount = text ? std::strtol(text->getString().c_str(), nullptr, 10) : 0;
    shootCoinsFromWatchVideoForFreeCoinsButton(static_cast<int>(amount));
}

void StageSelectLayer::shootCoinsFromWatchVideoForFreeCoinsButton(int amount) {
    (void)amount;
    if (!_watchVideoArea) return;
    const Size size = _watchVideoArea->getContentSize();
    // Half the size is added to the position: an area at (20, 10) measuring 100 x 60 gives (70,
    // 40) before the margin is taken off.
    Vec2 start = _watchVideoArea->getPosition() + Vec2(size.width * 0.5f, size.height * 0.5f);
    start.x -= Tools::getLeftMargin();
    // Positions are relative to each node's own parent, so both ends of the flight are converted
    // to world space to be comparable.
    if (Node* parent = _watchVideoArea->getParent()) start = parent->convertToWorldSpace(start);
    // Stays at the default point when the balance label is missing or not attached to a parent;
    // the coins are still launched.
    Vec2 end;
    if (coinBalanceLabel && coinBalanceLabel->getParent()) {
        end = coinBalanceLabel->getParent()->convertToWorldSpace(coinBalanceLabel->getPosition());
    }
    Tools::shootCoins(start, end, kCoinsPerFlight, this, kVideoAnimationZOrder,
                      Tools::imageNameForUniAssetSizeName("Coin"));
}

void StageSelectLayer::removeWatchVideoForFreeCoinsPopup() {
    removeChildByTag(kWatchMorePopupTag, true);
}

// The popup shows the total it was created with, so it goes before the next video starts; the
// summary after that video is built anew.
void StageSelectLayer::removeWatchVideoForFreeCoinsPopupAndStartVideo() {
    removeWatchVideoForFreeCoinsPopup();
    AdManager::sharedManager()->playVideo(kLobbyVideoPlacement);
}

// ---- the social network ---------------------------------------------------------------------------

void StageSelectLayer::onFaceBook(Ref* sender) {
    (void)sender;
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    g_fHasUserClickedFacebookConnect = true;
    // The lobby's own answer handler, so that the login carries the lobby's source ("Stage_Select"); the
    // check's task holds the lobby until it answers.
    TaskManager::getTaskManager()->checkHostReachability(g_baseApiUrl, this,
                                                         callfuncO_selector(StageSelectLayer::facebookConnect));
}

void StageSelectLayer::onFBConnected(Ref* sender) {
    (void)sender;
}

// Receives the result of the reachability check started in onFaceBook. Login begins only if the
// server answered; otherwise the player gets a message and the avatar flag stays as it was.
void StageSelectLayer::facebookConnect(Ref* response) {
    if (!ReplyReader::answered(response)) {
        Tools::displayMessage("Cannot connect to server please check your internet connection", "Connection Error");
        return;
    }
    FacebookManager::getInstance()->loginFB("Stage_Select");
    setChangeAvatar(true);
}

void StageSelectLayer::setChangeAvatar(bool change) {
    _changeAvatar = change;
}

void StageSelectLayer::didLoginToFacebook(Ref* object) {
    (void)object;
    // Recorded before the visibility test, so a login during the video button's turn is not lost:
    // the toggle reads this flag when it gives the place back.
    _connectedToFacebook = true;
    if (_watchVideoArea && _watchVideoArea->isVisible()) return;
    showItem(_facebookConnectButton, false);
    showItem(_facebookConnectedButton, true);
}

void StageSelectLayer::didLogoutFromFacebook(Ref* object) {
    (void)object;
    // Same order as for login: the flag first, then the items, and those only if the video button
    // is not occupying the place.
    _connectedToFacebook = false;
    if (_watchVideoArea && _watchVideoArea->isVisible()) return;
    showItem(_facebookConnectButton, true);
    showItem(_facebookConnectedButton, false);
}

// A visible connect button beside a live session means the bar is behind, so the login handler is
// run by hand to swap it for the connected mark.
void StageSelectLayer::checkFacebookSession() {
    if (FacebookManager::getInstance()->isConnectedToFacebook() && _facebookConnectButton &&
        _facebookConnectButton->isVisible()) {
        didLoginToFacebook();
    }
}

void StageSelectLayer::getFacebookGifts() {
    FacebookManager* facebook = FacebookManager::getInstance();
    if (facebook->isConnectedToFacebook()) facebook->getFacebookGifts();
}

// ---- restored player data -------------------------------------------------------------------------

void StageSelectLayer::syncInformationChanged(Ref* object) {
    (void)object;
    for (int slot = 0; slot < kBannerPassSlots; ++slot) loadStageStateForStageIndex(slot);
    // -1 means that no slot holds the VIP lounge.
    if (vipLoungeSlot != -1) updateVIPLoungeThemeState(vipLoungeSlot);
}

// Progress is only ever raised, never lowered. The level decides whether anything happens: at
// level 12 with 12 on the server nothing changes, while 15 on the server brings in the level and
// then the balance comparison.
void StageSelectLayer::receiveSyncInformation() {
    if (!g_fServerSync) {
        SmartLogger::log("Not syncing information from server. ");
        SmartLogger::log("Information not changed. ");
        return;
    }
    SmartLogger::log("Syncing information from server. ");
    if (g_nLevel >= g_nServerMaxLevel) {
        SmartLogger::log("Information not changed. ");
        return;
    }
    static const char* const kSource = "StageSelectLayer::receiveSyncInformation server progress";
    SmartLogger::log("Raised level from %d to %d. ", g_nLevel, g_nServerMaxLevel);
    // The stored setting and the global in memory are changed together so they agree; the log line
    // comes first because it prints the old level.
    AppSettings::setLevel(g_nServerMaxLevel);
    g_nLevel = g_nServerMaxLevel;
    // The larger balance wins: 500 here against 800 on the server becomes 800, while 900 against
    // 800 stays 900.
    if (g_rServerMaxBalance > g_rMyBalance) {
        SmartLogger::log("Raised balance from %lf to %lf. ", g_rMyBalance, g_rServerMaxBalance);
        Wallet::putBalance(g_rServerMaxBalance, kSource);
    }
    Tools::displayMessage(
        "Your game progress has been restored! We found your previous Quorvex game data and synced it with this "
        "Facebook account. Enjoy!",
        "Game Progress");
    SmartLogger::log("Information changed. ");
    // Reached only when the level was raised; both early returns leave the last sync mark alone.
    TaskManager::getTaskManager()->setLastSync();
}
