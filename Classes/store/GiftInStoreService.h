#pragma once
// The gift waiting in the store: from time to time the game server offers a free amount of coins, gems or
// black diamonds, which the player collects inside the store of that currency.
//
// How a player collects it: the lobby's buy button of the gift's currency carries an animated indicator;
// in the store of that currency the gift picture lies over the store with an invisible button (tag
// kCollectButtonTag, in a menu at touch priority -259) over its indicator. One tap credits the gift, flies
// 20 currency sprites to the top of the store and takes the gift away. The store of the other currency shows
// a ribbon pointing to the gift's store instead (coins and gems only; a black-diamond gift shows only in the
// black-diamond store).
//
// The server is asked ("getgiftinstoredata.php") every 900 s while the application is active, when the lobby
// is built and when the device comes online, but only once 1800 s have passed since the last collection
// (the date under "gift_in_store_collect_date"). The reply gives "gift_currency" ("coins", "gems" or
// "blackdiamonds") and "gift_currency_amount"; any other currency name, an amount that is not a finite number
// above 0 (gems and black diamonds: at least 1 once cut to whole ones) or above the wallet's limit is no gift.
// The credit and the collection date are stored in one commit before the collection is reported
// ("reportgiftinstorecollection.php"); a commit that fails credits nothing and leaves the gift to tap again.
//
// The service follows the lobby ("STAGE_SELECT_LAYER_OPENED" / "_CLOSED") and the open store ("STORE_OPENED"
// / "STORE_CLOSED", with the store as object); it retains the store it decorates until that store closes or
// another opens. One instance for the process. Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/CurrencyType.h"

namespace qx {
class Layer;
class LayerColor;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx
class LobbyScreen;

class GiftInStoreService : public qx::Ref {
public:
    static constexpr float kPollInterval = 900.f;
    // Seconds after a collection before the server is asked again.
    static constexpr int64_t kSecondsBetweenCollections = 1800;
    static constexpr int kIndicatorFrames = 32;
    static constexpr float kIndicatorAnimationSeconds = 1.2f;
    static constexpr float kIndicatorPauseSeconds = 2.f;
    static constexpr float kLobbyIndicatorScale = 0.775f;
    static constexpr int kLobbyIndicatorZOrder = 9;
    static constexpr int kFlyingSprites = 20;
    static constexpr int kCollectButtonTag = 6108;
    static constexpr const char* kCollectDateKey = "gift_in_store_collect_date";
    static constexpr const char* kDataEndpoint = "getgiftinstoredata.php";
    static constexpr const char* kDataTag = "GET_GIFT_IN_STORE_DATA_SERVICE_TAG";
    static constexpr const char* kReportEndpoint = "reportgiftinstorecollection.php";
    static constexpr const char* kReportTag = "REPORT_GIFT_IN_STORE_SERVICE_TAG";
    static constexpr const char* kClaimedEvent = "GIFT_IN_STORE_CLAIMED";
    static constexpr const char* kStoreOpenedEvent = "STORE_OPENED";
    static constexpr const char* kStoreClosedEvent = "STORE_CLOSED";

    static GiftInStoreService* Instance();
    static GiftInStoreService* create();
    bool init();
    ~GiftInStoreService() override;

    // "coins", "gems", "blackdiamonds"; a value that is no currency gives "coins".
    static std::string getCurrencyNameByType(CURRENCY_TYPE type);
    // The currency of an exact name; any other name gives coins (isCurrencyName tells them apart).
    static CURRENCY_TYPE getCurrencyTypeByName(const std::string& name);
    static bool isCurrencyName(const std::string& name);

    void startServerPollingSchedule();
    void stopServerPollingSchedule();
    bool isPollingScheduled() const;
    // Asks the server when a poll is due.
    void pollServer();
    // Due when the last collection lies at least 1800 s back. Without a stored date the current one is
    // stored and the poll is due; a stored date that does not read as one, or that lies ahead of the clock
    // (set back since), is replaced by the current one and the next poll waits 1800 s from now.
    bool shouldPollServerForGiftInStore();
    void responseGiftInStoreData(qx::Ref* reply);
    std::string getGiftCollectedDate();
    void setGiftCollectedDate(const std::string& date);

    // The pictures a gift of the currency shows, decoded on the workers before a new gift shows: its indicator's
    // frames, and the gift pictures and the ribbon the stores show it with.
    static std::vector<std::string> giftPictures(CURRENCY_TYPE type);
    // Adds the pictures of the gift waiting in the stores (given, not collected), if any, for a store that opens
    // after its pictures are decoded.
    static void addWaitingGiftPictures(std::vector<std::string>& pictures);
    void addGiftIndicationOnStageSelectLayer();
    void displayIndicatorAnimation(qx::Sprite* sprite);
    void addGiftIndicationOnStoreLayer();
    void displayGift();
    void removeGift();

    // The collect button's handler: only with a store remembered and the gift waiting.
    void onGiftCollect(qx::Ref* sender);
    void reportGiftInStoreCollection();
    void onCoinAnimationEnded();

    // A currency added through the wallet's step; gems and black diamonds cut to whole ones.
    void addToCoinBalance(double amount);
    void addToGemBalance(double amount);
    void addToBlackDiamondBalance(double amount);

    // The analytics name of the remembered store by its class; empty without one.
    std::string getCurrentOpenStoreName() const;

    void onStageSelectLayerOpened(qx::Ref* object);
    void onStoreOpened(qx::Ref* store);
    void onStageSelectLayerClosed(qx::Ref* object);
    void onStoreClosed(qx::Ref* object);
    // A store leaving the scene graph: when it is the one remembered, it is let go as at its close (the VIP and
    // black-diamond stores post no "STORE_CLOSED"; held on, a closed store would stay alive, and the store
    // opener would still name it, until the next store opens).
    static void storeLeftScene(qx::Ref* store);
    void onInternetOn(qx::Ref* object);
    void onInternetOff(qx::Ref* object);

    // The gift and everything shown of it forgotten, the lobby and the store too (a new game session).
    void forgetAll();

    bool isCollected() const { return collected; }
    bool isAvailable() const { return available; }
    CURRENCY_TYPE getCurrency() const { return currency; }
    double getAmount() const { return amount; }
    qx::Sprite* getLobbyIndicator() const { return lobbyIndicator; }
    qx::LayerColor* getStore() const { return store; }
    qx::Layer* getStoreOverlay() const { return storeOverlay; }
    qx::Menu* getCollectMenu() const { return collectMenu; }

private:
    GiftInStoreService() = default;

    // A sprite of the currency's first indicator frame, autoreleased; nullptr when its picture is missing.
    qx::Sprite* makeIndicator(CURRENCY_TYPE type) const;
    // The gift sprite with its indicator and collect button, when the store sells the gift's currency.
    void addCollectableGift(float width, float height);
    void releaseLobbyIndicator(bool removeFromScene);
    void releaseStoreOverlay(bool removeFromScene);
    void releaseStore();

    bool collected = true;
    bool available = false;
    // The gift the server gave last: a gift whose pictures are still decoding shows only if it is still the last.
    uint64_t giftsGiven = 0;
    CURRENCY_TYPE currency = CURRENCY_COINS;
    double amount = 0.0;
    LobbyScreen* lobby = nullptr;
    qx::Sprite* lobbyIndicator = nullptr;
    qx::LayerColor* store = nullptr;
    qx::Layer* storeOverlay = nullptr;
    qx::Menu* collectMenu = nullptr;
    qx::MenuItem* collectButton = nullptr;
};
