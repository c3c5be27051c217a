/*
 * Offers a reward for connecting to Facebook and pays it when the login started from this popup
 * succeeds. A press runs through onFB() and facebookConnectFromPromo(), which starts the login and
 * sets loginStarted; the outcome arrives as a notification in didLoginToFacebook() or
 * didNotLogin(). Since those notifications are broadcast for logins from other screens as well,
 * loginStarted and the login source together decide whether this popup pays. rewardGiven is set
 * only after the wallet has accepted the credit.
 */
#include "store/promotions/FacebookConnectPromoLayer.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/FacebookConnectPromoData.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kDidLogin = "FACEBOOK_DID_LOGIN";
constexpr const char* kDidNotLogin = "FACEBOOK_DID_NOT_LOGIN_NOTIF";
constexpr const char* kLoginCancelled = "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF";
constexpr float kConnectTimeout = 60.f;

}  // namespace

FacebookConnectPromoLayer* FacebookConnectPromoLayer::create(FacebookConnectPromoData* record) {
    // Refused here because initWithPromoData() reads the record at once, without a check of its
    // own.
    if (!record) return nullptr;
    return createWithRecord(new (std::nothrow) FacebookConnectPromoLayer(),
                            &FacebookConnectPromoLayer::initWithPromoData, record);
}

bool FacebookConnectPromoLayer::initWithPromoData(FacebookConnectPromoData* record) {
    // The record is retained only after the frame is built; on failure promoData stays null and
    // the destructor has nothing to release.
    if (!initFramedPopup(kSinglePackFrameFolder, record->oldBorder, 200.f)) return false;
    record->retain();
    promoData = record;
    loginStarted = false;
    rewardGiven = false;
    closeButton->setTag(kCloseButtonTag);
    actionButton->setTag(kConnectButtonTag);

    // Listening from now on, listed or shown: only the popup's own login pays (didLoginToFacebook).
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(FacebookConnectPromoLayer::didLoginToFacebook), kDidLogin);
    centre->addObserver(this, notification_selector(FacebookConnectPromoLayer::didNotLogin), kDidNotLogin);
    // A cancelled login is handled exactly like a failed one.
    centre->addObserver(this, notification_selector(FacebookConnectPromoLayer::didNotLogin), kLoginCancelled);
    return true;
}

FacebookConnectPromoLayer::~FacebookConnectPromoLayer() {
    // Repeats the removal in removePromo() for a popup destroyed without passing through it; a
    // notification must not reach a destroyed object.
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(promoData);
}

void FacebookConnectPromoLayer::onClose(Ref*) {
    SmartLogger::log("facebook promo close button pressed");
    closePromo();
}

void FacebookConnectPromoLayer::onFB(Ref*) {
    SmartLogger::log("facebook promo connect pressed");
    if (closing || rewardGiven) return;
    // Reported before the connection is looked at, so presses made offline or while already
    // connected are counted too.
    reportPromoActionText(promoData->promoId, promoData->placement);
    facebookConnectFromPromo(promoData);
}

void FacebookConnectPromoLayer::facebookConnectFromPromo(FacebookConnectPromoData* record) {
    SmartLogger::log("promo offer-FBConnectPressed");
    if (!record) return;
    FacebookManager* facebook = FacebookManager::getInstance();
    // No login starts here, so loginStarted is left alone and nothing can be paid for an existing
    // connection.
    if (facebook->isConnectedToFacebook()) return;
    g_fHasUserClickedFacebookConnect = true;
    // Returns before loginStarted is set: an offline press does not claim a login that succeeds
    // later from elsewhere.
    if (!AppServices::get().isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", kConnectTimeout);
    facebook->loginFB(kLoginSource);
    // The login's outcome always comes later, as a notification: from now on it is this popup's.
    loginStarted = true;
}

void FacebookConnectPromoLayer::didNotLogin(Ref*) {
    // Failures of other screens' logins pass by, and a loading display that is not this popup's
    // stays up.
    if (!loginStarted) return;
    SmartLogger::log("FacebookConnectPromoLayer - the login did not succeed: nothing is paid");
    // The claim ends with the failed attempt; the player can press again, which sets it anew.
    loginStarted = false;
    LoadingManager::sharedLoadingManager()->stopLoading();
}

void FacebookConnectPromoLayer::didLoginToFacebook(Ref*) {
    // A popup still waiting to be shown has no parent and is not running, so it ignores the login.
    const bool onScreen = isRunning() && getParent() != nullptr;
    if (!onScreen || closing) return;
    // Its own: pressed here, and no other screen started a login since.
    const bool own = loginStarted && FacebookManager::getInstance()->getLoginSource() == kLoginSource;
    // Depends on loginStarted, not on own: the press here put the loading display up, so it is
    // taken down whichever login succeeded.
    if (loginStarted) LoadingManager::sharedLoadingManager()->stopLoading();
    loginStarted = false;
    if (!own || rewardGiven) {
        // Connected another way: the offer has nothing left to offer.
        SmartLogger::log("FacebookConnectPromoLayer::didLoginToFacebook - not this offer's login: nothing is paid");
        closePromo();
        return;
    }
    if (!giveReward()) SmartLogger::log("FacebookConnectPromoLayer::didLoginToFacebook - nothing was credited");
}

bool FacebookConnectPromoLayer::giveReward() {
    const int64_t coins = promoData->coins;
    const int64_t gems = promoData->gems;
    const int64_t blackDiamonds = promoData->blackDiamonds;
    Wallet::Credit credit;
    // Nothing to credit counts as a failure: rewardGiven stays false and no icons fly.
    if (!offerCredit(coins, gems, blackDiamonds, credit)) return false;
    if (!Wallet::creditWithRecords(credit, {}, "FacebookConnectPromoLayer::didLoginToFacebook")) return false;
    rewardGiven = true;
    const Size window = Director::getInstance()->getWinSize();
    // For a window of 1000 by 800 the target is (500, 780) on page state 1 and (350, 780)
    // otherwise.
    const Vec2 jewelTarget((g_nPageState == 1 ? 0.5f : 0.35f) * window.width, window.height - 20.f);
    if (coins >= 1) {
        playPromoSound("Sound/AllSound/buycoins.mp3");
        // 15 icons whatever the amount; only currencies of at least 1 get a flight.
        shootCurrency("coins", 15, Vec2(20.f, window.height - 20.f));
    }
    if (gems >= 1) shootCurrency("gems", 10, jewelTarget);
    if (blackDiamonds >= 1) shootCurrency("black_diamonds", 10, jewelTarget);
    return true;
}

void FacebookConnectPromoLayer::removePromo() {
    SmartLogger::log("facebook promo removed");
    // From here on a login can no longer reach the popup, even if something still holds it after
    // the removal.
    NotificationCenter::getInstance()->removeAllObservers(this);
    PromoPopupLayer::removePromo();
}
