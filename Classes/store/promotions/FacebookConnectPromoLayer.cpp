#include "store/promotions/FacebookConnectPromoLayer.h"

#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "app/GameApplication.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/FacebookConnectPromoData.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kBackImage = "Others/SinglePackPromo/sale_back_image";
constexpr const char* kBorderImage = "Others/SinglePackPromo/sale_border";
constexpr const char* kCloseImage = "Others/SinglePackPromo/sale_close";
constexpr const char* kDidLogin = "FACEBOOK_DID_LOGIN";
constexpr const char* kDidNotLogin = "FACEBOOK_DID_NOT_LOGIN_NOTIF";
constexpr const char* kLoginCancelled = "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF";
constexpr float kConnectTimeout = 60.f;

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

// A picture the package lacks still gives a node to lay the popup out with (logged).
Sprite* pictureOrEmpty(const char* name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameForName(name))) return sprite;
    SmartLogger::log("FacebookConnectPromoLayer::init - no picture %s", name);
    return Sprite::create();
}

}  // namespace

FacebookConnectPromoLayer* FacebookConnectPromoLayer::create(FacebookConnectPromoData* record) {
    if (!record) return nullptr;
    auto* layer = new (std::nothrow) FacebookConnectPromoLayer();
    if (layer && layer->initWithPromoData(record)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool FacebookConnectPromoLayer::initWithPromoData(FacebookConnectPromoData* record) {
    if (!initPromoPopup()) return false;
    record->retain();
    promoData = record;
    oldBorder = record->oldBorder;
    loginStarted = false;
    rewardGiven = false;

    const Size window = Director::getInstance()->getWinSize();
    backgroundEffect = Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 200.f);

    frameLayer = LayerColor::create(Color4B(255, 255, 255, 0), window.width, window.height);
    frameLayer->setPosition(Vec2(0.f, 0.f));
    addChild(frameLayer, 1);
    backImage = pictureOrEmpty(kBackImage);
    backImage->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    frameLayer->addChild(backImage);
    Size back = backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = window;
    const Vec2 centre = backImage->getPosition();

    closeButton = MenuItemImage::create(Tools::imageNameForName(kCloseImage), Tools::imageNameForName(kCloseImage),
                                        this, menu_selector(FacebookConnectPromoLayer::onClose));
    if (!closeButton) {
        SmartLogger::log("FacebookConnectPromoLayer::init - no picture %s", kCloseImage);
        closeButton =
            MenuItemSprite::create(Sprite::create(), nullptr, this, menu_selector(FacebookConnectPromoLayer::onClose));
    }
    closeButton->setPosition(Vec2(centre.x + back.width / 2.f, centre.y + back.height / 2.f));
    closeButton->setTag(kCloseButtonTag);

    connectButton = MenuItem::create(this, menu_selector(FacebookConnectPromoLayer::onFB));
    connectButton->setContentSize(Size(back.width, back.height / 3.f));
    connectButton->setAnchorPoint(Vec2(0.5f, 0.f));
    connectButton->setPosition(Vec2(centre.x, centre.y - back.height / 2.f));
    connectButton->setTag(kConnectButtonTag);

    menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->addChild(closeButton, 0);
    menu->addChild(connectButton, 1);
    frameLayer->addChild(menu, 101);

    // Listening from now on, listed or shown: only the popup's own login pays (didLoginToFacebook).
    NotificationCenter* centre_ = NotificationCenter::getInstance();
    centre_->addObserver(this, notification_selector(FacebookConnectPromoLayer::didLoginToFacebook), kDidLogin);
    centre_->addObserver(this, notification_selector(FacebookConnectPromoLayer::didNotLogin), kDidNotLogin);
    centre_->addObserver(this, notification_selector(FacebookConnectPromoLayer::didNotLogin), kLoginCancelled);
    updateBorder();
    return true;
}

FacebookConnectPromoLayer::~FacebookConnectPromoLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(promoData);
}

void FacebookConnectPromoLayer::updateBorder() {
    if (!oldBorder || border || !frameLayer) return;
    const Size window = Director::getInstance()->getWinSize();
    border = pictureOrEmpty(kBorderImage);
    border->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    frameLayer->addChild(border, 3);
}

bool FacebookConnectPromoLayer::placePromoPicture(Sprite* picture) {
    Size back = backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = Director::getInstance()->getWinSize();
    const Size size = picture->getContentSize();
    picture->setScaleX(back.width / size.width);
    picture->setScaleY(back.height / size.height);
    picture->setPosition(backImage->getPosition());
    frameLayer->addChild(picture, 2);
    return true;
}

void FacebookConnectPromoLayer::onClose(Ref*) {
    SmartLogger::log("facebook promo close button pressed");
    closePromo();
}

void FacebookConnectPromoLayer::onFB(Ref*) {
    SmartLogger::log("facebook promo connect pressed");
    if (closing || rewardGiven) return;
    reportPromoActionText(promoData->promoId, promoData->placement);
    facebookConnectFromPromo(promoData);
}

void FacebookConnectPromoLayer::facebookConnectFromPromo(FacebookConnectPromoData* record) {
    SmartLogger::log("promo offer-FBConnectPressed");
    if (!record) return;
    FacebookManager* facebook = FacebookManager::getInstance();
    if (facebook->isConnectedToFacebook()) return;
    g_fHasUserClickedFacebookConnect = true;
    GameApplication* app = GameApplication::actionNode;
    const bool online = app ? app->isConnectedToInternet() : Tools::isConnectedToInternet();
    if (!online) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", kConnectTimeout);
    facebook->loginFB(kLoginSource);
    // The login's outcome always comes later, as a notification: from now on it is this popup's.
    loginStarted = true;
}

void FacebookConnectPromoLayer::didNotLogin(Ref*) {
    if (loginStarted) SmartLogger::log("FacebookConnectPromoLayer - the login did not succeed: nothing is paid");
    loginStarted = false;
}

void FacebookConnectPromoLayer::didLoginToFacebook(Ref*) {
    const bool onScreen = isRunning() && getParent() != nullptr;
    if (!onScreen || closing) return;
    // Its own: pressed here, and no other screen started a login since.
    const bool own = loginStarted && FacebookManager::getInstance()->getLoginSource() == kLoginSource;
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
    if (coins < 1 && gems < 1 && blackDiamonds < 1) return false;
    Wallet::Credit credit;
    credit.coins = coins >= 1 ? static_cast<double>(coins) : 0.0;
    credit.gems = gems >= 1 ? gems : 0;
    credit.blackDiamonds = blackDiamonds >= 1 ? blackDiamonds : 0;
    if (!Wallet::creditWithRecords(credit, {}, "FacebookConnectPromoLayer::didLoginToFacebook")) return false;
    rewardGiven = true;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 jewelTarget((g_nPageState == 1 ? 0.5f : 0.35f) * window.width, window.height - 20.f);
    if (coins >= 1) {
        playSound("Sound/AllSound/buycoins.mp3");
        shootCurrency("coins", 15, Vec2(20.f, window.height - 20.f));
    }
    if (gems >= 1) shootCurrency("gems", 10, jewelTarget);
    if (blackDiamonds >= 1) shootCurrency("black_diamonds", 10, jewelTarget);
    return true;
}

void FacebookConnectPromoLayer::shootCurrency(const std::string& kind, int count, const Vec2& target) {
    std::string image;
    if (kind == "coins") {
        image = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    } else if (kind == "gems") {
        image = Tools::imageNameForName("Others/CurrencySymbols/gem");
    } else if (kind == "black_diamonds") {
        image = Tools::imageNameForName("Others/GenericUI/generic_ui_blackDiamond");
    } else {
        return;
    }
    Tools::shootSurpriseCoins(this, connectButton->getPosition(), target, image, count, [this](Node* icon, bool last) {
        icon->removeFromParentAndCleanup(true);
        playSound("Sound/StageSelect/coin_collect.mp3");
        if (last) closePromo();
    });
}

float FacebookConnectPromoLayer::runClosing() {
    closeButton->setEnabled(false);
    connectButton->setEnabled(false);
    if (backgroundEffect) {
        backgroundEffect->removeFromParentAndCleanup(true);
        backgroundEffect = nullptr;
    }
    runAction(MoveBy::create(0.5f, Vec2(0.f, -frameLayer->getContentSize().height)));
    return 0.5f;
}

void FacebookConnectPromoLayer::removePromo() {
    SmartLogger::log("facebook promo removed");
    NotificationCenter::getInstance()->removeAllObservers(this);
    PromoPopupLayer::removePromo();
}
