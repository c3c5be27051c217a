/*
 * Runs the in-game store for black diamond packs, from creation to the one answer its responder
 * gets. Creation either queues the pictures for decoding and then builds the screen with initLoad,
 * or, without a loaded catalogue or a connection, schedules a failure answer. A tap on an offer
 * passes through onBuy and buyAfterDelay to the shared StoreLayer billing, whose result comes back
 * as a notification. The buying flag blocks further taps in between, and a completed purchase is
 * shown by the next update. Both closing and failing end in answer, which calls the responder back
 * at most once and then detaches the layer.
 */
#include "store/BlackDiamondStoreLayer.h"

#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/DailySale.h"
#include "data/LobbyScreen.h"
#include "data/PurchaseLedger.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/CoinStoreService.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/GiftInStoreService.h"
#include "store/StoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Where each offer's amount label and tap area sit, as fractions of the background's size.
struct OfferPlace {
    // The left-middle point of the amount label, because the label is anchored at (0, 0.5) and
    // longer numbers grow to the right.
    Vec2 amount;
    Vec2 area;
    // Also read by pictures(), so a font changed here is decoded ahead without another edit.
    const char* font;
    int64_t bigAmount;     // above it the label shrinks to 0.78
    int64_t mediumAmount;  // above it to 0.86
};

// The row number is the offer number, and packOfOffer uses the same number as the pack's position
// in the catalogue, so reordering rows moves packs to other places on the background.
const OfferPlace kPlaces[BlackDiamondStoreLayer::kOffers] = {
    {{0.445f, 0.535f}, {0.5f, 0.38f}, "font_bodega_blue_big", 99999, 9999},
    {{0.71f, 0.265f}, {0.73f, 0.15f}, "font_bodega_green", 9999, 999},
    {{0.237f, 0.265f}, {0.26f, 0.15f}, "font_bodega_purple", 9999, 999},
};

std::string image(const std::string& name) {
    return Tools::imageNameForName(BlackDiamondStoreLayer::kFolder + name);
}

// Returns null when the label cannot be created, so callers check before placing it. The texture
// is smoothed because these labels are drawn scaled, at 0.78 for instance, and while animating.
LabelBMFont* smoothLabel(const std::string& text, const char* font) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(font));
    if (label) {
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    }
    return label;
}

}  // namespace

// Does not own the layer: it is set once creation has succeeded and cleared by the destructor.
BlackDiamondStoreLayer* BlackDiamondStoreLayer::s_instance = nullptr;

// The layer is returned autoreleased, so the caller has to add it to a parent to keep it. A
// catalogue that is not loaded still yields a layer; null means that allocation or the base
// initialisation failed.
BlackDiamondStoreLayer* BlackDiamondStoreLayer::createWithResponder(Ref* responder, SEL_CallFunc closed,
                                                                    SEL_CallFunc failed) {
    SmartLogger::log("BlackDiamondStoreLayer::createWithResponder - responder: %p", static_cast<void*>(responder));
    auto* layer = new (std::nothrow) BlackDiamondStoreLayer();
    if (layer && layer->initWithResponder(responder, closed, failed)) {
        layer->autorelease();
        s_instance = layer;
        return layer;
    }
    delete layer;
    return nullptr;
}

BlackDiamondStoreLayer* BlackDiamondStoreLayer::Instance() {
    return s_instance;
}

void BlackDiamondStoreLayer::onExit() {
    GiftInStoreService::storeLeftScene(this);
    ModalLayer::onExit();
}

BlackDiamondStoreLayer::~BlackDiamondStoreLayer() {
    SmartLogger::log("BlackDiamondStoreLayer::~BlackDiamondStoreLayer()");
    // A newer store may have taken over the pointer before this one is destroyed, so it is cleared
    // only if it still points here.
    if (s_instance == this) s_instance = nullptr;
    // A store can go with its screen without having been closed.
    stopObserving();
}

// Returns true even when the store cannot sell; that failure is delivered later through the failed
// callback. The purchase observers are registered in both cases.
bool BlackDiamondStoreLayer::initWithResponder(Ref* responder, SEL_CallFunc closed, SEL_CallFunc failed) {
    if (!ModalLayer::init()) return false;
    this->responder = responder;
    closedCallback = closed;
    failureCallback = failed;
    setTouchEnabled(true);
    Tools::logEvent("Opened Black Diamonds store");
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    if (catalogue->isCoinStoreLoaded() && Tools::isConnectedToInternet()) {
        purchaseSource = kSaleType;
        // Built the frame after its pictures, and those of a gift waiting in it, are decoded on the workers.
        std::vector<std::string> names = pictures();
        GiftInStoreService::addWaitingGiftPictures(names);
        openScreenWhenDecoded(this, names, [this] {
            initLoad();
            runAction(Sequence::create(DelayTime::create(0.f), TZFuncHelper::create([this] { notifyStoreOpened(0.f); }),
                                       nullptr));
        });
    } else {
        catalogue->fetchCoinStore();
        Tools::dispAlertViewMessage("Please connect to the internet to access the black diamond store", "Not Connected",
                                    "");
        // The delay lets createWithResponder return, and the caller add the layer, before the
        // failure callback runs and possibly removes it.
        if (responder && failed) {
            runAction(Sequence::create(DelayTime::create(0.1f),
                                       CallFunc::create(this, callfunc_selector(BlackDiamondStoreLayer::failToOpen)),
                                       nullptr));
        }
        scheduleOnce(schedule_selector(BlackDiamondStoreLayer::notifyStoreOpened), 0.f);
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(BlackDiamondStoreLayer::onPurchaseSuccessful),
                        StoreLayer::kCompletedEvent);
    center->addObserver(this, notification_selector(BlackDiamondStoreLayer::onPurchaseCancelled),
                        StoreLayer::kCancelledEvent);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void BlackDiamondStoreLayer::notifyStoreOpened(float) {
    NotificationCenter::getInstance()->postNotification(StoreLayer::kOpenedEvent, this);
}

// Gives null for a missing catalogue, an offer out of range, a list that is too short or an entry
// of another type. With two packs, offers 0 and 1 resolve and offer 2 is null. The range check
// comes before the cast to size_t, which would turn a negative offer into a huge index.
BlackDiamondPackSaleData* BlackDiamondStoreLayer::packOfOffer(int offer) const {
    Array* packs = CoinStoreService::sharedCoinStoreService()->getBlackDiamondPacks();
    if (!packs || !inRange(offer) || static_cast<size_t>(offer) >= packs->count()) return nullptr;
    return dynamic_cast<BlackDiamondPackSaleData*>(packs->objectAtIndex(static_cast<size_t>(offer)));
}

// Has to be kept in step with what initLoad and loadLabelsAndButtons create: a picture or font
// missing from this list is not decoded ahead.
std::vector<std::string> BlackDiamondStoreLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"bg_black_diamond_store", "bt_exit_coin", "bt_exit_coin_pressed"})
        names.push_back(image(name));
    for (const OfferPlace& place : kPlaces)
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(place.font));
    for (const char* font : {"LobbyFontBig", "LobbyFont"})
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(font));
    return names;
}

void BlackDiamondStoreLayer::initLoad() {
    const Size window = Director::getInstance()->getWinSize();
    // Opened from the lobby, the store sits in the lobby's 960-wide content.
    const float shift = LobbyScreen::of(responder) ? Tools::getLeftMargin() : 0.f;
    background = Sprite::create(image("bg_black_diamond_store"));
    float backgroundWidth = 0.f;
    if (!background) {
        SmartLogger::log("BlackDiamondStoreLayer::initLoad - no background: the store shows nothing to buy");
    } else {
        // Comes before the scale and size are read, so that the animation, the exit button and the
        // offers are laid out for the picture that ends up in the sprite.
        loadBackgroundFromSavedImage();
        const float scale = background->getScale();
        backgroundWidth = background->getContentSize().width * scale;
        // Starts at 85% of the settled scale and springs back to it: a sprite at scale 1 goes from
        // 0.85 to 1.
        background->setScale(0.85f * scale);
        background->runAction(EaseBackOut::create(ScaleTo::create(0.3f, scale)));
        background->setPosition(Vec2(window.width / 2.f - shift, window.height / 2.f));
        addChild(background, 1);
        loadLabelsAndButtons();
        for (LabelBMFont* label : amountLabels) {
            if (!label) continue;
            // amountScale may already have shrunk the label, so the bounce returns to that value
            // and not to 1: a label at 0.78 starts at 0.975 and settles at 0.78.
            const float settled = label->getScale();
            label->setScale(1.25f * settled);
            label->runAction(EaseElasticOut::create(ScaleTo::create(0.8f, settled)));
        }
    }

    exitButton = MenuItemImage::create(image("bt_exit_coin"), image("bt_exit_coin_pressed"), this,
                                       menu_selector(BlackDiamondStoreLayer::onClose));
    if (exitButton) {
        exitButton->setAnchorPoint(Vec2(0.f, 1.f));
        // Puts the button's left edge near the background's right side: a 1000-wide background
        // gives 460 right of the centre. Without a background the width is 0 and the button starts
        // at the centre, so the store can still be closed.
        exitButton->setPosition(Vec2(0.5f * window.width + 0.46f * backgroundWidth - shift,
                                     window.height - 0.5f * exitButton->getContentSize().height));
        exitButton->setTag(kExitTag);
        StoreLayer::addMenu(this, {exitButton}, 4);
    } else {
        SmartLogger::log("BlackDiamondStoreLayer::initLoad - no exit button");
    }

    StoreLayer::askPlacement("store_open");
    scheduleUpdate();
}

// Both limits are exclusive. For offer 0, 9999 keeps full size, 10000 gives 0.86 and 100000 gives
// 0.78; offers 1 and 2 shrink at 1000 and 10000. An offer out of range gives 1.
float BlackDiamondStoreLayer::amountScale(int offer, int64_t amount) {
    if (!inRange(offer)) return 1.f;
    if (amount > kPlaces[offer].bigAmount) return 0.78f;
    if (amount > kPlaces[offer].mediumAmount) return 0.86f;
    return 1.f;
}

// Labels and tap areas are children of the background, so they are placed in its unscaled size and
// follow its opening animation. On a 1000-wide background, offer 0 has its amount starting at 445
// and a tap area 380 wide. A failed label does not stop the tap area from being made, and a failed
// price leaves the area working without one.
void BlackDiamondStoreLayer::loadLabelsAndButtons() {
    const Size size = background->getContentSize();
    Menu* menu = Menu::create();
    if (!menu) return;
    // With the menu at the origin, item positions are background coordinates, the same as those of
    // the amount labels.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    background->addChild(menu, 2);
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (int i = 0; i < kOffers; ++i) {
        BlackDiamondPackSaleData* pack = packOfOffer(i);
        // An offer the catalogue holds no pack for is neither shown nor sold.
        if (!pack) continue;
        const OfferPlace& place = kPlaces[i];
        const int64_t amount = pack->getBlackDiamonds();
        LabelBMFont* label = smoothLabel(resources->returnLongThousandCommaStringBy(amount, 0), place.font);
        if (label) {
            label->setAnchorPoint(Vec2(0.f, 0.5f));
            label->setPosition(Vec2(place.amount.x * size.width, place.amount.y * size.height));
            label->setScale(label->getScale() * amountScale(i, amount));
            background->addChild(label, 3);
            amountLabels[i] = label;
        }

        MenuItem* area = MenuItem::create(this, menu_selector(BlackDiamondStoreLayer::onBuy));
        if (!area) continue;
        area->setContentSize(Size(0.38f * size.width, 0.13f * size.height));
        area->setPosition(Vec2(place.area.x * size.width, place.area.y * size.height));
        // onBuy subtracts the base again to find the offer, so the tags must stay consecutive.
        area->setTag(kOfferTagBase + i);
        menu->addChild(area);
        offerAreas[i] = area;

        // "19.99" shows as "$19" with a small "99"; no price (no store product) as "$0" and "0".
        const StoreLayer::PriceTexts texts =
            StoreLayer::priceTexts(CoinStoreService::getPriceForCoinPack(pack->getBlackDiamondPackIdentifier()));
        LabelBMFont* price = smoothLabel(texts.dollars, "LobbyFontBig");
        if (!price) continue;
        const Size areaSize = area->getContentSize();
        price->setPosition(Vec2(areaSize.width / 2.f, areaSize.height / 2.f));
        area->addChild(price, 1);
        priceLabels[i] = price;
        LabelBMFont* cents = smoothLabel(texts.cents, "LobbyFont");
        if (!cents) continue;
        const Size priceSize = price->getContentSize();
        cents->setAnchorPoint(Vec2(0.f, 0.5f));
        // Starts the cents just inside the right edge of the dollars and a little above their
        // middle: for a price 100 wide, 48 to the right of its position.
        cents->setPosition(
            Vec2(price->getPositionX() + 0.48f * priceSize.width, price->getPositionY() + 0.2f * priceSize.height));
        area->addChild(cents, 1);
        centsLabels[i] = cents;
    }
}

// Swaps in the downloaded sale picture if one is ready. Without one, or when it cannot be shown,
// the sprite keeps its picture and the pending flag is left as it was.
void BlackDiamondStoreLayer::loadBackgroundFromSavedImage() {
    StoreState& stores = AppServices::get().stores();
    const bool saved = stores.blackDiamondStoreImageReady;
    SmartLogger::log("restoreImage");
    SmartLogger::log("BlackDiamondStoreLayer::loadBackgroundFromSavedImage - BlackDiamondStoreBackgroundReady? %d",
                     saved ? 1 : 0);
    if (!saved || !background) return;
    const std::string name = DailySale::getInstance()->getBlackDiamondsStoreSaleImageName();
    if (!StoreLayer::showSavedPicture(background, name)) {
        SmartLogger::log("Result is NOT OK");
        return;
    }
    stores.blackDiamondStoreRefreshPending = false;
}

// An empty or unknown identifier gives 0, the same result as a match on the first offer, so the
// caller cannot tell the two apart.
int BlackDiamondStoreLayer::getIndexByConsumableId(const std::string& identifier) const {
    if (identifier.empty()) return 0;
    for (int i = 0; i < kOffers; ++i) {
        BlackDiamondPackSaleData* pack = packOfOffer(i);
        if (pack && pack->getBlackDiamondPackIdentifier() == identifier) return i;
    }
    return 0;
}

// Sets buying before the delayed purchase starts, so a second tap within the 0.1 s is ignored. The
// flag is released when no billing starts, or by the completed or cancelled notification.
void BlackDiamondStoreLayer::onBuy(Ref* sender) {
    if (buying) return;
    MenuItem* area = dynamic_cast<MenuItem*>(sender);
    if (!area || !inRange(area->getTag() - kOfferTagBase)) return;
    buying = true;
    selectedOffer = area->getTag() - kOfferTagBase;
    SmartLogger::log("BlackDiamondStoreLayer::onBuy");
    Tools::logEvent("BuyPressed");
    scheduleOnce(schedule_selector(BlackDiamondStoreLayer::buyAfterDelay), 0.1f);
}

void BlackDiamondStoreLayer::buyAfterDelay(float) {
    AnalyticX::reportQXEvent("BLACK_DIAMOND_PACK_BUY_PRESS");
    // Looked up again because the catalogue may have changed since the tap. A missing pack becomes
    // an empty identifier, so past the check below pack is not null.
    BlackDiamondPackSaleData* pack = packOfOffer(selectedOffer);
    const std::string identifier = pack ? pack->getBlackDiamondPackIdentifier() : std::string();
    if (identifier.empty()) {
        // No store product: the billing would sell nothing, so nothing is started.
        SmartLogger::log("BlackDiamondStoreLayer::buyAfterDelay - offer %d has no store product, nothing bought",
                         selectedOffer);
        buying = false;
        return;
    }
    const int64_t amount = pack->getBlackDiamonds();
    SmartLogger::log(
        "BLACKDIAMONDSTORE Sending buying info : Amount of coins: %d, Amount of gems: %d, Amount of black "
        "diamonds : %lld",
        0, 0, static_cast<long long>(amount));
    // The credit and the report follow what the store sells now, whatever the catalogue holds later.
    PurchaseOffer offer;
    offer.saleType = kSaleType;
    offer.blackDiamonds = amount;
    offer.purchaseSource = purchaseSource;
    // No billing started: nothing will answer, so the offers are free again.
    if (!StoreLayer::callPurchaseItem(identifier, offer, openedFromSource, 0, 0, amount)) buying = false;
}

// Only stores the bought amounts and raises a flag; update shows the balance animation on a later
// frame, outside the notification.
void BlackDiamondStoreLayer::onPurchaseSuccessful(Ref* object) {
    StoreLayer::readAnnouncement(object, boughtCoins, boughtGems, boughtBlackDiamonds);
    purchased = true;
    buying = false;
    balanceToolPending = true;
    StoreLayer::askPlacement("purchase_success");
}

void BlackDiamondStoreLayer::onPurchaseCancelled(Ref*) {
    SmartLogger::log("BlackDiamondStoreLayer::onPurchaseCancelled");
    buying = false;
    // Remembered until closing, where it selects which placement onClose asks for.
    purchaseCancelled = true;
}

// Runs once initLoad has scheduled it, and picks up work that other code leaves in flags.
void BlackDiamondStoreLayer::update(float) {
    StoreState& stores = AppServices::get().stores();
    if (stores.blackDiamondStoreRefreshPending) {
        loadBackgroundFromSavedImage();
        // Cleared here as well because a failed load leaves it set, which would repeat the attempt
        // on each frame.
        stores.blackDiamondStoreRefreshPending = false;
    }
    if (!balanceToolPending) return;
    balanceToolPending = false;
    showBalanceTool();
}

// The effect starts slightly below the middle of the bought offer, converted from background to
// world coordinates, or at the window's centre if that offer has no tap area.
void BlackDiamondStoreLayer::showBalanceTool() {
    const Size window = Director::getInstance()->getWinSize();
    Vec2 from(0.5f * window.width, 0.5f * window.height);
    if (MenuItem* area = getOffer(selectedOffer)) {
        const Vec2 local(area->getPositionX(), area->getPositionY() - 0.2f * area->getBoundingBox().size.height);
        from = area->getParent() ? area->getParent()->convertToWorldSpace(local) : local;
    }
    const unsigned int options = StoreLayer::balanceToolOptions(boughtCoins, boughtGems, boughtBlackDiamonds);
    // The balances already have to include the purchase, as the earlier values are found by
    // subtraction: with 1700 black diamonds after buying 500, it passes 1200 and 1700.
    BalanceTool::showAsChildOfCurrentSceneWithPosition(
        Vec2(0.57f * window.width, 0.93f * window.height), from, 1.5f, g_rMyBalance - static_cast<double>(boughtCoins),
        g_rMyBalance, g_rMyGems - boughtGems, g_rMyGems, g_rMyBlackDiamonds - boughtBlackDiamonds, g_rMyBlackDiamonds,
        options, nullptr, nullptr);
    boughtCoins = boughtGems = boughtBlackDiamonds = 0;
}

void BlackDiamondStoreLayer::onClose(Ref*) {
    if (answered) return;
    StoreLayer::playClickSound();
    // The placement for leaving without buying is skipped after a purchase and while one is still
    // running.
    if (!purchased && !buying) {
        StoreLayer::askPlacement(purchaseCancelled ? "store_close_cancelled_buy" : "store_close_without_buying");
    }
    Tools::logEvent("black diamond store closed");
    answer(closedCallback);
    // Goes through AppServices and touches no member, because the layer may already be destroyed
    // when answer returns.
    AppServices::get().stores().storeOpen = false;
}

void BlackDiamondStoreLayer::failToOpen() {
    answer(failureCallback);
}

// The common end of closing and failing. Without a responder or callback the layer removes itself
// from its parent.
void BlackDiamondStoreLayer::answer(SEL_CallFunc callback) {
    if (answered) return;
    // Set before the callback runs, so a close or failure triggered from inside it cannot answer
    // again.
    answered = true;
    // The responder's callback removes the store; it stays alive until this answer is done.
    retain();
    if (responder && callback) {
        (responder->*callback)();
    } else {
        removeFromParentAndCleanup(true);
    }
    stopObserving();
    unscheduleUpdate();
    // May destroy the layer, so nothing may use its members after this.
    release();
}

// Called from answer and again from the destructor, which covers a store that was never answered.
// An observer added in initWithResponder needs its removal here.
void BlackDiamondStoreLayer::stopObserving() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, StoreLayer::kCompletedEvent);
    center->removeObserver(this, StoreLayer::kCancelledEvent);
}
