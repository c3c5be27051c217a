/*
 * Asks the game server for a currency gift, shows it in the lobby and in the store being visited,
 * and credits it to the wallet when the player taps it. The poll timer and the internet-on event
 * both lead to pollServer, and a usable reply becomes the waiting gift, drawn once its pictures
 * are decoded. A lobby or store that opens while a gift waits draws it from its own notification.
 * Two flags carry the state: available without collected is a gift waiting, both together are a
 * gift being credited or whose sprites still fly, and no available means no gift. The saved
 * collect date decides when the server may be asked again.
 */
#include "store/GiftInStoreService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/LobbyScreen.h"
#include "data/Number.h"
#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/TZBlock.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "nodes/Layer.h"
#include "platform/KeyValueStore.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/GemCoinStoreLayer.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/VipCoinStoreLayer.h"
#include "store/VipGemStoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

// The scheduler finds the timer by this key together with the service as target, so starting,
// stopping and querying must use the same pair.
constexpr const char* kTimerKey = "GiftInStoreService:poll";
constexpr const char* kGiftFolder = "Others/GiftInStore/";
constexpr const char* kRibbon = "Others/GiftInStore/gift_in_store_ribbon";
constexpr int kOverlayZOrder = 10;

// Indexed by CURRENCY_TYPE in both directions, so the order must match the enum's values. The same
// words are the server's currency names and part of the indicator's picture paths.
const char* const kCurrencyNames[] = {"coins", "gems", "blackdiamonds"};

// How the gift decorates each store, by the store's class (tested in this order: a VIP store is also of
// its base class). Positions are offsets from the window's centre in units of the picture's own size.
struct StoreDecoration {
    // Sent as the "location" of a claim.
    const char* analyticsName;
    // The gift picture and its collect button appear only in a store whose currency equals the
    // gift's.
    CURRENCY_TYPE sells;
    bool (*isKind)(const Ref* store);
    // The ribbon pointing to the gift in the store of the other currency (coin and gem stores only).
    bool hasRibbon;
    // With a window 1000 by 800 and a ribbon picture 100 by 50, {2.7, 4.27} puts the ribbon at x =
    // 500 + 270 = 770 and y = 400 + 213.5 = 613.5.
    Vec2 ribbon;
    const char* giftImage;
    Vec2 gift;
    // The indicator inside the gift picture, in units of the gift's size from its bottom-left corner.
    Vec2 indicator;
};

// Gives the table one plain function pointer per store class. The dynamic_cast also accepts
// derived classes, which is why the order of the rows matters.
template <typename Store>
bool isA(const Ref* store) {
    return dynamic_cast<const Store*>(store) != nullptr;
}

// clang-format off
const StoreDecoration kDecorations[] = {
    // analytics name        sells                    class                         ribbon at              gift picture                           at                 indicator
    {"vip coin store",      CURRENCY_COINS,          &isA<VipCoinStoreLayer>,      true, {2.7f, 4.27f},   "gift_in_store_vip_collect_coin",      {-1.45f, -2.53f},  {0.32f, 0.6f}},
    {"coin store",          CURRENCY_COINS,          &isA<SimpleCoinStoreLayer>,   true, {2.7f, 3.87f},   "gift_in_store_collect_coin",          {-1.45f, -2.37f},  {0.32f, 0.6f}},
    {"vip gem store",       CURRENCY_GEMS,           &isA<VipGemStoreLayer>,       true, {-1.11f, 4.27f}, "gift_in_store_vip_collect_gem",       {-1.6f, -0.585f},  {0.22f, 0.23f}},
    {"gem store",           CURRENCY_GEMS,           &isA<GemCoinStoreLayer>,      true, {-1.11f, 3.87f}, "gift_in_store_collect_gem",           {-0.765f, -0.75f}, {0.14f, 0.16f}},
    {"black diamond store", CURRENCY_BLACK_DIAMONDS, &isA<BlackDiamondStoreLayer>, false, {0.f, 0.f},     "gift_in_store_collect_black_diamond", {-1.41f, 1.5f},    {0.3f, 0.52f}},
};
// clang-format on

const StoreDecoration* decorationOf(const Ref* store) {
    // Callers may pass the held store without checking it: no store and a store of an unlisted
    // class both give null.
    if (!store) return nullptr;
    for (const StoreDecoration& decoration : kDecorations) {
        if (decoration.isKind(store)) return &decoration;
    }
    return nullptr;
}

// Where the collected currency flies to, in units of the ribbon's width from the window's centre, at 95 %
// of the window's height; and the sprites that fly.
struct Flight {
    float ribbonWidths;
    const char* image;
};

// The width is that of the ribbon picture, whatever flies. For coins, a window 2000 wide and a
// ribbon 100 wide give x = 1000 - 4 * 100 = 600.
Flight flightOf(CURRENCY_TYPE type) {
    switch (type) {
        case CURRENCY_GEMS:
            return {-1.f, "Others/CurrencySymbols/gem"};
        case CURRENCY_BLACK_DIAMONDS:
            return {1.2f, "Others/CurrencySymbols/black_diamonds"};
        default:
            return {-4.f, "Others/CurrencySymbols/coin_collect"};
    }
}

// The whole amount of a finite, non-negative amount within the wallet's limit, else -1.
int64_t wholeAmount(double amount) {
    int64_t whole = 0;
    return Wallet::wholeCountOf(amount, whole) ? whole : -1;
}

// A gift the wallet can take: a finite amount above 0 and within the wallet's limit; gems and black
// diamonds are whole, so their amount must give at least one.
bool isSoundGift(CURRENCY_TYPE type, double amount) {
    // An amount of 0.4 has the whole count 0: as coins it passes, since it is above 0, but as gems
    // it is refused because nothing would be credited. A negative, non-finite or too large amount
    // gives -1 and is refused for every currency.
    const int64_t whole = wholeAmount(amount);
    if (whole < 0 || !(amount > 0.0)) return false;
    return type == CURRENCY_COINS || whole >= 1;
}

// Coins keep their fraction, while gems and black diamonds are cut to the whole count. The amount
// must have passed isSoundGift, otherwise the -1 of wholeAmount would end up in the credit.
Wallet::Credit creditOf(CURRENCY_TYPE type, double amount) {
    Wallet::Credit credit;
    if (type == CURRENCY_GEMS) {
        credit.gems = wholeAmount(amount);
    } else if (type == CURRENCY_BLACK_DIAMONDS) {
        credit.blackDiamonds = wholeAmount(amount);
    } else {
        credit.coins = amount;
    }
    return credit;
}

// The game's date text: 16 digits.
bool isDateText(const std::string& text) {
    return text.size() == 16 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// For gems this gives "Others/Animations/gift_in_store/gems/gift_in_store_gems_indicator_anim";
// callers append "_0", "_1" and so on for the frames.
std::string indicatorBase(CURRENCY_TYPE type) {
    const std::string name = GiftInStoreService::getCurrencyNameByType(type);
    return "Others/Animations/gift_in_store/" + name + "/gift_in_store_" + name + "_indicator_anim";
}

}  // namespace

namespace {
// The one service, once made (a store leaving the scene asks for it without making it).
GiftInStoreService* s_service = nullptr;
}  // namespace

// The initialiser runs once, on the first call. The retain outlives the autorelease done by
// create, so the service stays for the rest of the run; if creation failed, later calls keep
// returning null.
GiftInStoreService* GiftInStoreService::Instance() {
    static GiftInStoreService* instance = [] {
        GiftInStoreService* service = create();
        if (service) service->retain();
        s_service = service;
        return service;
    }();
    return instance;
}

// Reads s_service rather than calling Instance, so a store going away never creates the service. A
// store other than the held one is ignored.
void GiftInStoreService::storeLeftScene(Ref* left) {
    if (s_service && left && left == s_service->store) s_service->onStoreClosed(left);
}

GiftInStoreService* GiftInStoreService::create() {
    auto* service = new (std::nothrow) GiftInStoreService();
    if (service && service->init()) {
        service->autorelease();
        return service;
    }
    delete service;
    return nullptr;
}

// From here on the service is driven by notifications. The observers registered here are taken off
// again in the destructor; polling is not started here but by startServerPollingSchedule.
bool GiftInStoreService::init() {
    lobbyIndicator = nullptr;
    storeOverlay = nullptr;
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(GiftInStoreService::onStageSelectLayerOpened),
                        LobbyScreen::kOpenedEvent);
    center->addObserver(this, notification_selector(GiftInStoreService::onStoreOpened), kStoreOpenedEvent);
    center->addObserver(this, notification_selector(GiftInStoreService::onStageSelectLayerClosed),
                        LobbyScreen::kClosedEvent);
    center->addObserver(this, notification_selector(GiftInStoreService::onStoreClosed), kStoreClosedEvent);
    center->addObserver(this, notification_selector(GiftInStoreService::onInternetOn), "INTERNET_ON_EVENT");
    center->addObserver(this, notification_selector(GiftInStoreService::onInternetOff), "INTERNET_OFF_EVENT");
    return true;
}

// The observers go first, so that no notification can reach the service while it lets go of its
// nodes.
GiftInStoreService::~GiftInStoreService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    forgetAll();
}

// Any value other than gems or black diamonds falls back to coins, which also keeps the index
// inside the table.
std::string GiftInStoreService::getCurrencyNameByType(CURRENCY_TYPE type) {
    if (type == CURRENCY_GEMS || type == CURRENCY_BLACK_DIAMONDS) return kCurrencyNames[type];
    return kCurrencyNames[CURRENCY_COINS];
}

bool GiftInStoreService::isCurrencyName(const std::string& name) {
    return std::find(std::begin(kCurrencyNames), std::end(kCurrencyNames), name) != std::end(kCurrencyNames);
}

// The position in the table is the enum value: "gems" is found at index 1 and becomes the type
// with value 1. An unknown name gives coins, so a caller that must tell the two apart asks
// isCurrencyName first, as the reply handler does.
CURRENCY_TYPE GiftInStoreService::getCurrencyTypeByName(const std::string& name) {
    const auto* found = std::find(std::begin(kCurrencyNames), std::end(kCurrencyNames), name);
    return found == std::end(kCurrencyNames) ? CURRENCY_COINS
                                             : static_cast<CURRENCY_TYPE>(found - std::begin(kCurrencyNames));
}

// ---- the server ------------------------------------------------------------------------------------

void GiftInStoreService::startServerPollingSchedule() {
    Director::getInstance()->getScheduler()->schedule([this](float) { pollServer(); }, this, kPollInterval, false,
                                                      kTimerKey);
}

void GiftInStoreService::stopServerPollingSchedule() {
    Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
}

bool GiftInStoreService::isPollingScheduled() const {
    // The scheduler takes a non-const target; the cast only serves the lookup.
    return Director::getInstance()->getScheduler()->isScheduled(kTimerKey, const_cast<GiftInStoreService*>(this));
}

void GiftInStoreService::pollServer() {
    // The timer and the internet-on event both come through this check, so neither can ask before
    // the wait since the last collection is over. Polling goes on while a gift waits, because only
    // a collection moves the date.
    if (!shouldPollServerForGiftInStore()) return;
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kDataEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), kDataTag, this,
        callfuncO_selector(GiftInStoreService::responseGiftInStoreData), TaskManager::POOL_REQUESTS);
}

bool GiftInStoreService::shouldPollServerForGiftInStore() {
    // A player without a saved date is asked for at once, and the date starts now. If that first
    // poll brings no gift, the next one has to wait the full interval.
    if (!KeyValueStore::getInstance()->keyExists(kCollectDateKey)) {
        setGiftCollectedDate(Rewards::currentDateStr());
        return true;
    }
    const std::string date = getGiftCollectedDate();
    // A malformed date is mapped to -1, so it shares the branch below with a date that lies ahead
    // of the clock.
    const int64_t since = isDateText(date) ? Rewards::differenceWithCurrentDate(date) : -1;
    if (since < 0) {
        // Left as it is, such a date would hold the gift back for good (nothing but a collection writes it).
        SmartLogger::log(
            "GiftInStoreService::shouldPollServerForGiftInStore - collect date \"%s\" unusable or "
            "ahead of the clock: counted from now",
            date.c_str());
        setGiftCollectedDate(Rewards::currentDateStr());
        return false;
    }
    return since >= kSecondsBetweenCollections;
}

std::string GiftInStoreService::getGiftCollectedDate() {
    const std::string date = KeyValueStore::getInstance()->getStringForKey(kCollectDateKey);
    SmartLogger::log("GiftInStoreService::getGiftCollectedDate - returned: %s", date.c_str());
    return date;
}

void GiftInStoreService::setGiftCollectedDate(const std::string& date) {
    SmartLogger::log("GiftInStoreService::setGiftCollectedDate - saving date: %s", date.c_str());
    KeyValueStore* kv = KeyValueStore::getInstance();
    kv->setStringForKey(kCollectDateKey, date);
    // Flushed at once so that the date does not depend on a later save.
    kv->flush();
}

void GiftInStoreService::responseGiftInStoreData(Ref* reply) {
    constexpr const char* kWhere = "GiftInStoreService::responseGiftInStoreData";
    HttpResponse* response = ReplyReader::answered(reply);
    if (!response) {
        // A failed request withdraws the gift on show, because the server no longer confirms it.
        removeGift();
        return;
    }
    rapidjson::Document document;
    const bool parsed = ReplyReader::readBody(
        response->getBody(), document, "GiftInStoreService::responseGiftInStoreData", ReplyReader::Root::ObjectOrArray);
    // Unlike a failed request, a body that cannot be parsed leaves the present gift as it is.
    if (!parsed) return;
    if (document.IsArray()) {
        // An empty array also changes nothing, so a waiting gift stays; an array with content is
        // treated as a wrong answer and ends it.
        if (document.Empty()) return;
        SmartLogger::log("%s - not an object: no gift", kWhere);
        removeGift();
        return;
    }
    std::string name;
    const bool named = ReplyReader::readString(document, "gift_currency", name);
    // Whether the amount is a gift of its currency is isSoundGift's to judge.
    double given = 0.0;
    const bool counted = ReplyReader::readNumber(document, "gift_currency_amount", -DBL_MAX, DBL_MAX, given);
    // The old gift goes once the reply is known to be an object, even if the new one is then
    // refused. The checks that follow can simply return, with no gift left.
    removeGift();
    if (!named || !counted) {
        SmartLogger::log("%s - no currency name or no amount: no gift", kWhere);
        return;
    }
    // Must come before getCurrencyTypeByName, which would turn an unknown name into coins.
    if (!isCurrencyName(name)) {
        SmartLogger::log("%s - unknown currency \"%s\": no gift", kWhere, name.c_str());
        return;
    }
    const CURRENCY_TYPE type = getCurrencyTypeByName(name);
    if (!isSoundGift(type, given)) {
        SmartLogger::log("%s - amount %g of %s unusable: no gift", kWhere, given, name.c_str());
        return;
    }
    // The fields are set only after every check has passed, so available never stands for an
    // unusable gift.
    currency = type;
    amount = given;
    collected = false;
    available = true;
    // Shown the frame after its indicator's frames are in, unless it went or another gift came by then.
    const uint64_t gift = ++giftsGiven;
    // Holds the service until the pictures are decoded, since the callback reads its fields.
    RefPtr<GiftInStoreService> keep(this);
    openScreenWhenDecoded(nullptr, giftPictures(type), [this, keep, gift] {
        // If gift 3 is still decoding when gift 4 arrives, giftsGiven is 4 and the callback of
        // gift 3 does nothing. A gift removed meanwhile has the same number but collected set, so
        // it is not shown either.
        if (gift == giftsGiven && !collected) displayGift();
    });
}

// ---- what is shown -----------------------------------------------------------------------------------

void GiftInStoreService::addWaitingGiftPictures(std::vector<std::string>& pictures) {
    // Lets a screen that is about to open decode the gift's pictures along with its own; with no
    // gift waiting the list is left unchanged.
    GiftInStoreService* gift = Instance();
    if (!gift || !gift->isAvailable() || gift->isCollected()) return;
    const std::vector<std::string> names = giftPictures(gift->getCurrency());
    pictures.insert(pictures.end(), names.begin(), names.end());
}

// Covers every store that sells the currency, as the one the player will open is not known yet: a
// coin gift brings both the VIP and the plain coin store's picture.
std::vector<std::string> GiftInStoreService::giftPictures(CURRENCY_TYPE type) {
    std::vector<std::string> names;
    for (int i = 0; i < kIndicatorFrames; ++i)
        names.push_back(Tools::imageNameForUniAssetSizeName(indicatorBase(type) + "_" + std::to_string(i)));
    for (const StoreDecoration& decoration : kDecorations) {
        if (decoration.sells == type)
            names.push_back(Tools::imageNameForUniAssetSizeName(std::string(kGiftFolder) + decoration.giftImage));
    }
    // The ribbon shines: its band is a picture too.
    names.push_back(Tools::imageNameForName(kRibbon));
    names.push_back(VelloraShaderShine::kShineTextureFile);
    return names;
}

// Shows frame 0 as a still picture, so the indicator is visible even if displayIndicatorAnimation
// cannot build its animation.
Sprite* GiftInStoreService::makeIndicator(CURRENCY_TYPE type) const {
    return Sprite::create(Tools::imageNameForUniAssetSizeName(indicatorBase(type) + "_0"));
}

void GiftInStoreService::displayIndicatorAnimation(Sprite* sprite) {
    if (!sprite) return;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(
        Tools::cachedFramesOfSequence(indicatorBase(currency), kIndicatorFrames), kIndicatorAnimationSeconds);
    Animate* animate = animation ? Animate::create(animation) : nullptr;
    if (!animate) return;
    // Puts the still picture back after each run, so that it is what shows during the pause before
    // the next one.
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(RepeatForever::create(Sequence::create(animate, DelayTime::create(kIndicatorPauseSeconds))));
}

void GiftInStoreService::addGiftIndicationOnStageSelectLayer() {
    if (!lobby) return;
    // Removes an indicator already there, so showing the gift again does not stack a second one.
    releaseLobbyIndicator(true);
    Sprite* indicator = makeIndicator(currency);
    if (!indicator) return;
    indicator->setScale(kLobbyIndicatorScale);
    indicator->setPosition(lobby->getBuyBtnPositionForCurrency(currency));
    // The service's own reference, given back by releaseLobbyIndicator. It keeps the pointer valid
    // even if the lobby drops its children first.
    indicator->retain();
    lobbyIndicator = indicator;
    lobby->asNode()->addChild(indicator, kLobbyIndicatorZOrder);
    displayIndicatorAnimation(indicator);
}

void GiftInStoreService::addGiftIndicationOnStoreLayer() {
    if (!store) return;
    releaseStoreOverlay(true);
    Layer* overlay = Layer::create();
    if (!overlay) return;
    overlay->setPosition(Vec2::ZERO);
    overlay->retain();
    storeOverlay = overlay;
    store->addChild(overlay, kOverlayZOrder);

    // The overlay is attached before this check, so a store without a decoration, or one that has
    // nothing to show for this currency, simply carries an empty layer.
    const StoreDecoration* decoration = decorationOf(store);
    if (!decoration) return;
    const Size window = Director::getInstance()->getWinSize();
    // A coin gift in a gem store, or a gem gift in a coin store, shows the ribbon. A black diamond
    // gift shows nothing in those two, and the black diamond store never shows a ribbon.
    const bool ribbonPointsAway = decoration->hasRibbon && currency != decoration->sells &&
                                  (currency == CURRENCY_COINS || currency == CURRENCY_GEMS);
    if (ribbonPointsAway) {
        if (VelloraShaderShine* ribbon = VelloraShaderShine::create(Tools::imageNameForName(kRibbon))) {
            const Size size = ribbon->getContentSize();
            ribbon->setPosition(Vec2(0.5f * window.width + decoration->ribbon.x * size.width,
                                     0.5f * window.height + decoration->ribbon.y * size.height));
            overlay->addChild(ribbon);
        }
        return;
    }
    if (currency != decoration->sells) return;
    Sprite* gift =
        Sprite::create(Tools::imageNameForUniAssetSizeName(std::string(kGiftFolder) + decoration->giftImage));
    if (!gift) return;
    const Size size = gift->getContentSize();
    gift->setPosition(Vec2(0.5f * window.width + decoration->gift.x * size.width,
                           0.5f * window.height + decoration->gift.y * size.height));
    overlay->addChild(gift);
    Sprite* indicator = makeIndicator(currency);
    if (!indicator) return;
    // Counted from the gift's bottom-left corner, because the indicator is its child: a gift of
    // 200 by 100 with {0.32, 0.6} gives (64, 60).
    const Vec2 inside(decoration->indicator.x * size.width, decoration->indicator.y * size.height);
    indicator->setPosition(inside);
    gift->addChild(indicator);
    displayIndicatorAnimation(indicator);

    MenuItem* button = MenuItem::create(this, menu_selector(GiftInStoreService::onGiftCollect));
    Menu* menu = button ? Menu::createWithItem(button) : nullptr;
    if (!menu) return;
    // The button has no picture of its own; it takes the indicator's size, so the indicator is the
    // area to tap.
    button->setContentSize(indicator->getContentSize());
    // The button is placed in the overlay, not in the gift, so the corner has to be added. A 200
    // by 100 gift centred at (210, 63) has its corner at (110, 13), and with (64, 60) the button
    // lands on the indicator at (174, 73).
    button->setPosition(gift->getPosition() - Vec2(size.width / 2.f, size.height / 2.f) + inside);
    button->setTag(kCollectButtonTag);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    overlay->addChild(menu);
    collectMenu = menu;
    collectButton = button;
}

// Each half returns by itself when there is no lobby or no store, so this may be called at any
// time.
void GiftInStoreService::displayGift() {
    if (!available) return;
    addGiftIndicationOnStageSelectLayer();
    addGiftIndicationOnStoreLayer();
}

// Sets collected as well, so that a pending display callback sees that its gift is gone. The held
// store is let go too: whatever needs the store or its name must read it before this call.
void GiftInStoreService::removeGift() {
    collected = true;
    available = false;
    releaseLobbyIndicator(true);
    // The overlay leaves the store before the store may go with its last reference.
    releaseStoreOverlay(true);
    releaseStore();
}

// Pass false when the parent is being torn down and will drop the child itself; the service then
// only gives back its own reference.
void GiftInStoreService::releaseLobbyIndicator(bool removeFromScene) {
    if (!lobbyIndicator) return;
    if (removeFromScene) lobbyIndicator->removeFromParentAndCleanup(true);
    lobbyIndicator->release();
    lobbyIndicator = nullptr;
}

void GiftInStoreService::releaseStoreOverlay(bool removeFromScene) {
    // Both are plain pointers into the overlay and must not outlive it, so they are cleared even
    // when there is no overlay.
    collectMenu = nullptr;
    collectButton = nullptr;
    if (!storeOverlay) return;
    if (removeFromScene) storeOverlay->removeFromParentAndCleanup(true);
    storeOverlay->release();
    storeOverlay = nullptr;
}

void GiftInStoreService::releaseStore() {
    if (!store) return;
    store->release();
    store = nullptr;
}

// ---- the collection ----------------------------------------------------------------------------------

void GiftInStoreService::onGiftCollect(Ref*) {
    // A second tap while the sprites fly stops here, as collected is already set, so one gift is
    // credited once.
    if (!store || collected || !available) return;
    // Set before the credit, so anything that runs during it already finds the gift taken; a
    // failed credit takes it back below.
    collected = true;
    const std::string date = Rewards::currentDateStr();
    // The credit and the date that holds the next gift back land together, before anything is reported.
    if (!Wallet::creditWithRecords(creditOf(currency, amount), {{kCollectDateKey, date}},
                                   "GiftInStoreService::onGiftCollect")) {
        SmartLogger::log(
            "GiftInStoreService::onGiftCollect - the gift could not be stored: it waits to be tapped again");
        collected = false;
        return;
    }
    SmartLogger::log("GiftInStoreService::setGiftCollectedDate - saving date: %s", date.c_str());
    // Has to run while the gift and the store are still held, since it reads the currency, the
    // amount and the store's name.
    reportGiftInStoreCollection();

    const Size window = Director::getInstance()->getWinSize();
    // Never added to the scene: it is made only to measure the width that flightOf counts in.
    // Without the picture the width is 0 and the sprites fly to the middle of the window.
    Sprite* ribbon = Sprite::create(Tools::imageNameForName(kRibbon));
    const float ribbonWidth = ribbon ? ribbon->getContentSize().width : 0.f;
    const Flight flight = flightOf(currency);
    const Vec2 from = collectButton ? collectButton->getPosition() : Vec2(0.5f * window.width, 0.5f * window.height);
    const Vec2 to(0.5f * window.width + flight.ribbonWidths * ribbonWidth, 0.95f * window.height);
    const std::string image = Tools::imageNameForName(flight.image);
    // A probe for the picture. When it loads, onCoinAnimationEnded finishes the collection after
    // the flight.
    if (Sprite::create(image)) {
        Tools::shootCoins(from, to, kFlyingSprites, store, 0, image, this,
                          callfunc_selector(GiftInStoreService::onCoinAnimationEnded));
    } else {
        // Nothing would fly to end the collection.
        removeGift();
    }
    SmartLogger::log("backing up data after collecting gift in store");
    // Comes after the credit, so the backup is asked for when the new balance and collect date are
    // already stored.
    if (BackupManager* backup = BackupManager::sharedManager()) backup->backupUserData("gift_in_store_claim", true);
}

void GiftInStoreService::reportGiftInStoreCollection() {
    const std::string name = getCurrencyNameByType(currency);
    Dictionary* parameters = Dictionary::create();
    if (parameters) {
        // Analytics gets the whole count and the server the amount with six decimals: for 2500
        // coins that is 2500 here and "2500.000000" below.
        parameters->setObject(Number::createWithLong(wholeAmount(amount)), "collect_amount");
        parameters->setObject(String::create(name), "currency");
        parameters->setObject(String::create(getCurrentOpenStoreName()), "location");
        AnalyticX::reportQXEvent(kClaimedEvent, "parameters", parameters);
    }
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", amount);
    fields["currency"] = name;
    fields["amount"] = text;
    // The reply is not read; the request keeps the block until it is answered or dropped.
    auto* block = TZBlock<void(Ref*)>::createRetained([](Ref*) {});
    if (!block) return;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kReportEndpoint, Tools::mapToPOST(fields), kReportTag, block,
                                           callfuncO_selector(TZBlock<void(Ref*)>::execute),
                                           TaskManager::POOL_REQUESTS);
    // Gives back the reference taken by createRetained.
    block->release();
}

// A gift that arrived during the flight has set collected back to false, so the check fails and
// the new gift is kept.
void GiftInStoreService::onCoinAnimationEnded() {
    // A gift that came while the sprites flew stays.
    if (available && collected) removeGift();
}

void GiftInStoreService::addToCoinBalance(double added) {
    Wallet::addToBalance(added, "GiftInStoreService::addToCoinBalance");
}

void GiftInStoreService::addToGemBalance(double added) {
    // A negative, non-finite or too large amount gives -1 and is dropped without touching the
    // balance; the black diamond method works the same way.
    const int64_t whole = wholeAmount(added);
    if (whole >= 0) Wallet::addToGems(whole, "GiftInStoreService::addToGemBalance");
}

void GiftInStoreService::addToBlackDiamondBalance(double added) {
    const int64_t whole = wholeAmount(added);
    if (whole >= 0) Wallet::addToBlackDiamonds(whole, "GiftInStoreService::addToBlackDiamondBalance");
}

// Without a store, or with one the table does not list, the name is empty and is reported that
// way.
std::string GiftInStoreService::getCurrentOpenStoreName() const {
    const StoreDecoration* decoration = decorationOf(store);
    return decoration ? decoration->analyticsName : "";
}

// ---- notifications -----------------------------------------------------------------------------------

void GiftInStoreService::onStageSelectLayerOpened(Ref*) {
    // Held without a retain, so it is valid only until the closed notification clears it.
    lobby = LobbyScreen::current();
    if (available && !collected) addGiftIndicationOnStageSelectLayer();
}

void GiftInStoreService::onStoreOpened(Ref* object) {
    // The notification carries a plain object; anything that is not a colour layer is refused, and
    // the store held so far stays.
    auto* opened = dynamic_cast<LayerColor*>(object);
    if (!opened) {
        SmartLogger::log("GiftInStoreService::onStoreOpened - no store given");
        return;
    }
    // A collection whose flight the last store cut short by closing is over.
    if (available && collected) removeGift();
    // The VIP and black-diamond stores never tell that they close: the last one is let go here.
    releaseStoreOverlay(true);
    releaseStore();
    opened->retain();
    store = opened;
    if (available && !collected) addGiftIndicationOnStoreLayer();
}

void GiftInStoreService::onStageSelectLayerClosed(Ref*) {
    // The lobby is going with its children.
    releaseLobbyIndicator(false);
    lobby = nullptr;
}

void GiftInStoreService::onStoreClosed(Ref* object) {
    // A notification without an object counts for whichever store is held; one naming another
    // store is ignored, so a late close cannot drop the store opened after it.
    if (object && object != store) return;
    if (available && collected) {
        // The flight ends with its store, so its end callback is not waited for. The credit was
        // already stored at the tap, and only the display and the flags are cleared.
        removeGift();
        return;
    }
    // The closing store drops the overlay with its other children. A waiting gift keeps its flags
    // and is drawn again in the next store that opens.
    releaseStoreOverlay(false);
    releaseStore();
}

void GiftInStoreService::onInternetOn(Ref*) {
    // Asks at once instead of waiting for the next timer tick.
    pollServer();
}

void GiftInStoreService::onInternetOff(Ref*) {
    // An uncollected gift is withdrawn, but the collect date does not move, so the next poll can
    // bring it back.
    removeGift();
}

void GiftInStoreService::forgetAll() {
    removeGift();
    lobby = nullptr;
}
