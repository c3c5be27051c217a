/*
 * Carries a store visit from opening to close on behalf of the concrete stores, which supply the
 * screen. A buy press goes through startBuying and startPurchase, which records the offer and
 * calls the Java half; the outcome comes back as a notification, and notePurchaseCompleted or
 * notePurchaseCancelled settles it. The visit flags tie these steps together: buying refuses a
 * second press, while purchased, awaitingResult and switching decide in finishClose whether a
 * closing placement is asked for. Announced amounts wait in the bought fields until
 * showBoughtAmounts uses and clears them.
 */
#include "store/StoreLayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/PurchaseLedger.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "menus/Menu.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "renderer/PicturesAhead.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreLayer.h"
#include "store/GiftInStoreService.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/BalanceTool.h"
#include "tools/SoundHelper.h"

using namespace qx;

namespace {

// A whole decimal number filling the text, else 0 (logged): a completion text is never trusted further.
int64_t announcedAmount(const std::string& text) {
    // strtoll reports overflow through errno and does not clear it on success, so an older error
    // left there would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test, because end then already stands on the terminator. For "25x"
    // the parse stops at the x, so the result is 0 and not 25.
    if (text.empty() || errno != 0 || *end != '\0' || value < 0) {
        SmartLogger::log("StoreLayer - completion amount \"%s\" unreadable, shown as 0", text.c_str());
        return 0;
    }
    return value;
}

}  // namespace

bool StoreLayer::init() {
    if (!ModalLayer::init()) return false;
    balanceToolPending = false;
    return true;
}

void StoreLayer::onExit() {
    GiftInStoreService::storeLeftScene(this);
    ModalLayer::onExit();
}

// Defined here, like the destructor, because the header only forward-declares PicturesAhead and
// the unique_ptr member needs the complete type to delete it.
StoreLayer::StoreLayer() = default;

StoreLayer::~StoreLayer() {
    CoinStoreLayer::forgetStore(this);
}

void StoreLayer::decodeTabStoreAhead() {
    const std::vector<std::string> pictures = tabStorePictures();
    if (pictures.empty()) return;
    if (!tabStoreAhead) tabStoreAhead = std::make_unique<qx::PicturesAhead>();
    tabStoreAhead->decode(pictures);
}

unsigned int StoreLayer::balanceToolOptions(int64_t coins, int64_t gems, int64_t blackDiamonds) {
    // Starts with all 13 low bits set and takes away the bits of each currency that brought
    // nothing. The three masks share no bits, so each subtraction clears exactly its own: coins
    // alone give 0x1FFF - 0x600 - 0x1800 = 0x1FF.
    unsigned int options = 0x1FFF;
    if (gems <= 0) options -= 0x600;
    if (coins <= 0) options -= 0x104;
    if (blackDiamonds <= 0) options -= 0x1800;
    return options;
}

void StoreLayer::notifyStoreOpened(float) {
    NotificationCenter::getInstance()->postNotification(kOpenedEvent, this);
}

void StoreLayer::resetVisit() {
    balanceToolPending = false;
    boughtCoins = boughtGems = boughtBlackDiamonds = 0;
    buying = purchased = awaitingResult = switching = purchaseCancelled = false;
}

bool StoreLayer::startBuying() {
    if (buying) return false;
    playClickSound();
    // Both flags rise and fall together here; buying guards the button, and awaitingResult keeps
    // finishClose from treating a close in mid-purchase as a visit without one.
    buying = awaitingResult = true;
    return true;
}

bool StoreLayer::callPurchaseItem(const std::string& productId, const PurchaseOffer& offer, const std::string& source,
                                  int64_t coins, int32_t gems, int64_t blackDiamonds) {
    // The offer must be in the ledger before the Java half is called, since the credit for the
    // purchase follows the recorded offer.
    PurchaseLedger::recordOffer(productId, offer);
    // The J, I, J at the end of the signature are the three amounts, which is why gems is 32 bits
    // wide while the others are 64; the types and the signature must change together.
    JniHelper::callStaticVoidMethod(kToolsClass, kPurchaseMethod, kPurchaseSignature, productId, offer.saleType, source,
                                    coins, gems, blackDiamonds);
    // Read straight after the call, before another JNI call can replace the result.
    if (!JniHelper::lastCallFailed()) return true;
    SmartLogger::log("---JNI METHOD NOT FOUND---");
    SmartLogger::log("StoreLayer - purchaseItem for %s could not be called", productId.c_str());
    return false;
}

void StoreLayer::startPurchase(const std::string& productId, const PurchaseOffer& offer, const std::string& source,
                               int64_t coins, int32_t gems, int64_t blackDiamonds) {
    if (!callPurchaseItem(productId, offer, source, coins, gems, blackDiamonds)) buying = awaitingResult = false;
}

void StoreLayer::notePurchaseCompleted(Ref* object) {
    // Writes only the currency the text names. If "coins,300000" and then "gems,25" arrive before
    // the tool is shown, both amounts stand.
    readAnnouncement(object, boughtCoins, boughtGems, boughtBlackDiamonds);
    buying = awaitingResult = false;
    purchased = true;
    balanceToolPending = true;
    askPlacement("purchase_success");
}

void StoreLayer::notePurchaseCancelled() {
    buying = awaitingResult = false;
    purchaseCancelled = true;
}

void StoreLayer::showBoughtAmounts(const Vec2& from) {
    const Size window = Director::getInstance()->getWinSize();
    // Expects the wallet to hold the purchase already: with 1,300,000 coins now and 300,000
    // bought, the counter runs from 1,000,000 to 1,300,000.
    BalanceTool::showAsChildOfCurrentSceneWithPosition(
        Vec2(0.2f * window.width, 0.9f * window.height), from, 1.5f, g_rMyBalance - static_cast<double>(boughtCoins),
        g_rMyBalance, g_rMyGems - boughtGems, g_rMyGems, g_rMyBlackDiamonds - boughtBlackDiamonds, g_rMyBlackDiamonds,
        balanceToolOptions(boughtCoins, boughtGems, boughtBlackDiamonds), nullptr, nullptr);
    // Cleared so that a later showing does not count the same purchase again.
    boughtCoins = boughtGems = boughtBlackDiamonds = 0;
}

void StoreLayer::askPlacement(const char* placement) {
    PromotionsManager::getPromotionsManager()->getPromoByPlacement(placement);
}

void StoreLayer::playClickSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

Menu* StoreLayer::addMenu(Node* parent, std::initializer_list<MenuItem*> items, int zOrder) {
    // Entries may be null where an item could not be made; they are skipped below, and a list of
    // nothing but nulls adds no empty menu.
    if (!parent || std::none_of(items.begin(), items.end(), [](MenuItem* item) { return item != nullptr; })) {
        return nullptr;
    }
    Menu* menu = Menu::create();
    if (!menu) return nullptr;
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    parent->addChild(menu, zOrder);
    return menu;
}

bool StoreLayer::showSavedPicture(Sprite* background, const std::string& fileName) {
    if (fileName.empty() || !background) return false;
    // This sprite serves only to load the file. The background takes over its frame and is left as
    // it was when loading fails.
    Sprite* saved = Sprite::create(FileUtils::getInstance()->getWritablePath() + fileName);
    if (!saved || !saved->displayFrame()) return false;
    background->setDisplayFrame(saved->displayFrame());
    return true;
}

void StoreLayer::observePurchases() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(StoreLayer::onPurchaseSuccessful), kCompletedEvent);
    center->addObserver(this, notification_selector(StoreLayer::onPurchaseCancelled), kCancelledEvent);
}

void StoreLayer::stopObservingPurchases() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, kCompletedEvent);
    center->removeObserver(this, kCancelledEvent);
}

void StoreLayer::askClosePlacement() {
    askPlacement(purchaseCancelled ? "store_close_cancelled_buy" : "store_close_without_buying");
}

void StoreLayer::finishClose(bool postClosed) {
    // Decided before the closed callback runs, while the flags still describe this visit. A switch
    // to the other store is not a lost sale, so it asks for nothing.
    if (!purchased && !awaitingResult && !switching) askClosePlacement();
    // The responder's callback removes the store; it stays alive until this close is done.
    retain();
    Ref* target = responder;
    SEL_CallFuncO closed = closedCallback;
    if (target && closed) {
        (target->*closed)(Bool::create(switching));
    } else {
        removeFromParentAndCleanup(true);
    }
    // Sent after the store has been handed to the responder or removed itself, and without an
    // object, unlike the opened event, which carries the store.
    if (postClosed) NotificationCenter::getInstance()->postNotification(kClosedEvent);
    stopObservingPurchases();
    unscheduleUpdate();
    AppServices::get().stores().storeOpen = false;
    // May destroy the store, so no field can be read from here on.
    release();
}

StoreLayer::PriceTexts StoreLayer::priceTexts(const std::string& price) {
    // Whole cents first, so that a price never shows 100 cents; a text that is no price of a store (not a
    // number, negative, past a million) shows as no price.
    char* end = nullptr;
    const double p = std::strtod(price.c_str(), &end);
    long long cents = 0;
    // Text after the number is tolerated: "4.99 x" still reads as 4.99. The upper bound also keeps
    // the product below well within the range of llround.
    if (end != price.c_str() && std::isfinite(p) && p >= 0.0 && p < 1e6) {
        // Rounding absorbs the binary error of the product, so "4.99" gives 499, shown as "$4" and
        // "99"; "0.999" rounds to 100 and shows as "$1" and "0".
        cents = std::llround(p * 100.0);
    } else if (!price.empty()) {
        SmartLogger::log("StoreLayer::priceTexts - \"%s\" is no price: shown as $0", price.c_str());
    }
    PriceTexts texts;
    texts.dollars = "$" + std::to_string(cents / 100);
    texts.cents = std::to_string(cents % 100);
    return texts;
}

void StoreLayer::readAnnouncement(const qx::Ref* object, int64_t& coins, int64_t& gems, int64_t& blackDiamonds) {
    // A null object or one that is not a String becomes empty text, which has no comma, so the
    // amounts stay untouched.
    const auto* text = dynamic_cast<const qx::String*>(object);
    const std::string announced = text ? text->getCString() : std::string();
    const size_t comma = announced.find(',');
    if (comma == std::string::npos) return;
    const std::string currency = announced.substr(0, comma);
    // Everything after the first comma is the amount, so it may hold no thousands separators:
    // "coins,300,000" leaves "300,000", which reads as 0.
    const std::string amount = announced.substr(comma + 1);
    if (currency == "coins") {
        coins = announcedAmount(amount);
    } else if (currency == "gems") {
        gems = announcedAmount(amount);
    } else if (currency == "blackDiamonds") {
        blackDiamonds = announcedAmount(amount);
    }
}
