#include "store/promotions/SinglePackPromoLayer.h"

#include <algorithm>
#include <climits>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "store/StoreLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoPurchaseTools.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kBackImage = "Others/SinglePackPromo/sale_back_image";
constexpr const char* kBorder = "Others/SinglePackPromo/sale_border";
constexpr const char* kCloseImage = "Others/SinglePackPromo/sale_close";
constexpr const char* kClosePressedImage = "Others/SinglePackPromo/sale_close_pressed";
constexpr const char* kTimerKey = "SinglePackPromoLayer:timer";
constexpr const char* kUnlockKey = "SinglePackPromoLayer:unlock";
constexpr const char* kCloseKey = "SinglePackPromoLayer:close";

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

// A frame picture the package lacks still gives a node to lay the popup out with (logged).
Sprite* pictureOrEmpty(const char* name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameForName(name))) return sprite;
    SmartLogger::log("SinglePackPromoLayer::init - no picture %s", name);
    return Sprite::create();
}

bool singlePackShown() {
    return PromotionsManager::getPromotionsManager()->isPromoShown(PromoKind::SinglePack);
}

}  // namespace

SinglePackPromoLayer* SinglePackPromoLayer::create() {
    auto* layer = new (std::nothrow) SinglePackPromoLayer();
    if (layer && layer->init()) {
        layer->updateBorder();
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SinglePackPromoLayer* SinglePackPromoLayer::createWithPromoData(SinglePackPromoData* record) {
    if (!record) return nullptr;
    SinglePackPromoLayer* layer = create();
    if (!layer) return nullptr;
    record->retain();
    layer->promoData = record;
    layer->oldBorder = record->oldBorder;
    layer->updateBorder();
    return layer;
}

bool SinglePackPromoLayer::init() {
    if (!initPromoPopup()) return false;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width / 2.f, window.height / 2.f);

    backgroundEffect = Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 210.f);
    if (backgroundEffect) backgroundEffect->setPositionX(0.f);

    frameLayer = LayerColor::create(Color4B(255, 255, 255, 0), window.width, window.height);
    frameLayer->setPosition(Vec2::ZERO);
    addChild(frameLayer, 1);
    contentNode = Node::create();
    contentNode->setContentSize(window);
    contentNode->setPosition(Vec2::ZERO);
    addChild(contentNode, 1);

    backImage = pictureOrEmpty(kBackImage);
    backImage->setPosition(centre);
    frameLayer->addChild(backImage);
    Sprite* border = pictureOrEmpty(kBorder);
    border->setPosition(centre);
    frameLayer->addChild(border, 3);

    Size back = backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = window;
    closeButton =
        MenuItemImage::create(Tools::imageNameForName(kCloseImage), Tools::imageNameForName(kClosePressedImage), this,
                              menu_selector(SinglePackPromoLayer::onClose));
    if (!closeButton) {
        SmartLogger::log("SinglePackPromoLayer::init - no picture %s", kCloseImage);
        closeButton =
            MenuItemSprite::create(Sprite::create(), nullptr, this, menu_selector(SinglePackPromoLayer::onClose));
    }
    closeButton->setPosition(Vec2(centre.x + back.width / 2.f, centre.y + back.height / 2.f));
    closeButton->setTag(kCloseButtonTag);

    buyButton = MenuItem::create(this, menu_selector(SinglePackPromoLayer::onBuy));
    buyButton->setContentSize(Size(window.width, window.height / 3.f));
    buyButton->setAnchorPoint(Vec2(0.5f, 0.f));
    buyButton->setPosition(Vec2(centre.x, centre.y - back.height / 2.f));
    buyButton->setTag(kBuyButtonTag);

    // The menu serves the lowest z first: the close button, in the buy area's corner, closes.
    menu = Menu::create();
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setPosition(Vec2::ZERO);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->addChild(closeButton, 0);
    menu->addChild(buyButton, 1);

    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(SinglePackPromoLayer::onPurchaseSuccessful), StoreLayer::kCompletedEvent);
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(SinglePackPromoLayer::onPurchaseCancelled), StoreLayer::kCancelledEvent);
    return true;
}

SinglePackPromoLayer::~SinglePackPromoLayer() {
    SmartLogger::log("~SinglePackPromoLayer");
    unscheduleAllSelectors();
    stopObserving();
    QX_SAFE_RELEASE(pendingBoostParameters);
    QX_SAFE_RELEASE(promoData);
}

void SinglePackPromoLayer::updateBorder() {
    if (!menu) return;
    if (menu->getParent()) menu->removeFromParentAndCleanup(false);
    frameLayer->setVisible(oldBorder);
    (oldBorder ? static_cast<Node*>(frameLayer) : contentNode)->addChild(menu, kMenuZOrder);
}

bool SinglePackPromoLayer::placePromoPicture(Sprite* picture) {
    SmartLogger::log("SinglePackPromoLayer::setImageTexture");
    const Size window = Director::getInstance()->getWinSize();
    Size back = backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = window;
    const Size size = picture->getContentSize();
    contentNode->setVisible(true);
    picture->setVisible(true);
    picture->setScaleX(back.width / size.width);
    picture->setScaleY(back.height / size.height);
    picture->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    (oldBorder ? static_cast<Node*>(frameLayer) : contentNode)->addChild(picture, 2);
    promoPicture = picture;
    offerContent = PackOfferElements::addOfferContent(promoData, picture, this, PackOfferLayout::singlePack());
    if (offerContent.kind == PackOfferContent::Kind::AllInOne && pendingBoostParameters) {
        addBoostPatchAllInOne(pendingBoostParameters);
    }
    addTimer();
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(SinglePackPromoLayer::shootCoinsAtBalance), kShootCoinsEvent);
    centre->addObserver(this, notification_selector(SinglePackPromoLayer::shootGemsAtBalance), kShootGemsEvent);
    centre->addObserver(this, notification_selector(SinglePackPromoLayer::shootBlackDiamondsAtBalance),
                        kShootBlackDiamondsEvent);
    return true;
}

void SinglePackPromoLayer::onPromoImageLoaded() {
    if (imageLoaded) return;
    imageLoaded = true;
    NotificationCenter::getInstance()->postNotification(kReadyEvent);
}

void SinglePackPromoLayer::show() {
    setVisible(true);
    displayed = true;
    if (!isCounted()) enableAndNotifyModalLayer();
    menu->setEnabled(false);
    playSound(kOpenSound);
    if (promoPicture) {
        Tools::scaleRecursivelyFrom(promoPicture, 0.28f, 1.08f, 0.f);
        Tools::fadeRecursivelyFrom(promoPicture, 0.35f, 135.f, 0.f);
    }
    closeButton->setOpacity(0);
    Menu* buttons = menu;
    closeButton->runAction(Sequence::create(DelayTime::create(0.38f), FadeTo::create(0.3f, 255),
                                            CallFunc::create([this, buttons] {
                                                if (!closing) buttons->setEnabled(true);
                                            }),
                                            nullptr));
}

// ---- buying -------------------------------------------------------------------------------------------

void SinglePackPromoLayer::onBuy(Ref*) {
    if (closing) return;
    // A double tap must not open the store twice: the area waits 2 s, or for the store's cancel.
    if (buyLocked) {
        SmartLogger::log("single pack promo buy pressed while a purchase is starting - ignored");
        return;
    }
    buyLocked = true;
    scheduleOnce([this](float dt) { enableTouch(dt); }, kBuyLockSeconds, kUnlockKey);
    SmartLogger::log("single pack promo buy pressed");
    reportPromoActionText(promoData ? promoData->promoId : std::string(),
                          promoData ? promoData->placement : std::string());
    if (!promoData) return;
    SmartLogger::log(
        "single pack promo buy promo id: %s | coinpack: %s | coins: %lld | gems: %d | black_diamonds: "
        "%lld | user balance: %.0f",
        promoData->promoId.c_str(), promoData->productId.c_str(), static_cast<long long>(promoData->coins),
        promoData->gems, static_cast<long long>(promoData->blackDiamonds), g_rMyBalance);
    purchasePending =
        SinglePackPromoPurchaseTools::purchaseItemFromPromo(promoData, kBuyEventPrefix) || purchasePending;
}

void SinglePackPromoLayer::enableTouch(float) {
    buyLocked = false;
}

void SinglePackPromoLayer::onPurchaseCancelled(Ref*) {
    if (!buyLocked && !purchasePending) return;
    SmartLogger::log("SinglePackPromoLayer::onPurchaseCancelled");
    unschedule(kUnlockKey);
    buyLocked = false;
    purchasePending = false;
}

void SinglePackPromoLayer::onPurchaseSuccessful(Ref* object) {
    // Any purchase completes with this event: only the one this popup started, for its own offer, while it
    // is on screen closes it.
    auto* text = dynamic_cast<String*>(object);
    if (!promoData || !text || text->getString() != promoData->promoId || !purchasePending || purchaseCompleted ||
        !isRunning() || closing) {
        return;
    }
    purchaseCompleted = true;
    purchasePending = false;
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("purchase_success");
    scheduleOnce([this](float) { closePromo(); }, kCloseAfterPurchaseSeconds, kCloseKey);
}

// ---- closing ------------------------------------------------------------------------------------------

void SinglePackPromoLayer::onClose(Ref*) {
    Tools::logEvent("single pack promo close button pressed");
    closePromo();
}

void SinglePackPromoLayer::closePromo() {
    // A popup the manager put on screen can always be closed, even when the kind's flag was cleared under it.
    if (closing || !(displayed || singlePackShown())) return;
    PromoPopupLayer::closePromo();
}

float SinglePackPromoLayer::runClosing() {
    menu->setEnabled(false);
    closeButton->setEnabled(false);
    buyButton->setEnabled(false);
    playSound(kCloseSound);
    closeButton->runAction(ScaleTo::create(0.12f, 0.5f));
    if (promoPicture) {
        promoPicture->runAction(Sequence::create(
            ScaleTo::create(0.15f, promoPicture->getScaleX() * 0.25f, promoPicture->getScaleY() * 0.25f),
            CallFunc::create([this] { Tools::fadeRecursively(this, 0.14f, 0.f); }), nullptr));
    }
    return 0.15f + 0.16f;
}

void SinglePackPromoLayer::removePromo() {
    SmartLogger::log("single pack promo removed");
    stopObserving();
    clearShownFlag();
    displayed = false;
    QX_SAFE_RELEASE_NULL(promoData);
    removeFromParentAndCleanup(true);
}

void SinglePackPromoLayer::onExit() {
    stopObserving();
    // However it leaves (its screen closing under it), a popup the manager showed lets the next one come.
    if (displayed) {
        displayed = false;
        clearShownFlag();
    }
    PromoPopupLayer::onExit();
}

void SinglePackPromoLayer::stopObserving() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->removeObserver(this, StoreLayer::kCompletedEvent);
    centre->removeObserver(this, StoreLayer::kCancelledEvent);
    centre->removeObserver(this, kShootCoinsEvent);
    centre->removeObserver(this, kShootGemsEvent);
    centre->removeObserver(this, kShootBlackDiamondsEvent);
}

// ---- offer elements -----------------------------------------------------------------------------------

Node* SinglePackPromoLayer::getPriceLabelForPackName(const std::string& productId, const std::string& fontName) {
    return PackOfferElements::getPriceLabelForPackName(productId, fontName);
}

void SinglePackPromoLayer::addBoostPatchAllInOne(Dictionary* parameters) {
    if (!parameters) return;
    if (!promoPicture) {
        parameters->retain();
        QX_SAFE_RELEASE(pendingBoostParameters);
        pendingBoostParameters = parameters;
        return;
    }
    if (boostPatch) boostPatch->removeFromParentAndCleanup(true);
    boostPatch = PackOfferElements::addBoostPatch(promoPicture, parameters, PackOfferLayout::singlePack());
}

void SinglePackPromoLayer::addTimer() {
    if (!countdown.start(promoData, promoPicture, PackOfferLayout::singlePack())) return;
    schedule([this](float dt) { timerTick(dt); }, 1.f, kTimerKey);
}

void SinglePackPromoLayer::refreshTimerText() {
    countdown.refreshTimerText();
}

void SinglePackPromoLayer::timerTick(float) {
    updateTimer();
}

void SinglePackPromoLayer::updateTimer() {
    if (countdown.tick() != PackOfferCountdown::Tick::Ended) return;
    unschedule(kTimerKey);
    closePromo();
}

void SinglePackPromoLayer::shootAtBalance(OfferCurrency currency) {
    // Only the popup whose purchase was just credited flies it.
    if (!purchaseCompleted) return;
    Node* parent = getParent();
    Vec2 target;
    if (!parent || !PackOfferElements::balanceTargetOfScreen(parent, currency, target)) return;
    PackOfferElements::shootAtBalance(currency, Vec2(getContentSize().width / 2.f, 0.f), target, parent, getZOrder());
}

void SinglePackPromoLayer::shootCoinsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::Coins);
}

void SinglePackPromoLayer::shootGemsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::Gems);
}

void SinglePackPromoLayer::shootBlackDiamondsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::BlackDiamonds);
}
