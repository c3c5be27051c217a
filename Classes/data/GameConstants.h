#pragma once
// The machine catalogue singleton: per-machine unlock levels, gem prices, lobby tile sizes and button
// types by theme tag, the ordered machine list, the store's fallback pack tables, the hourly collect (value,
// interval with the server's override, the countdown of g_nBonusTimeSec), promotion item amounts, the
// featured machines and the special-gift text. An engine node so that it can own a timer; it is never added
// to the scene graph. Game thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nodes/Node.h"

// Seconds left until the next hourly collect; 7200 when the library loads. Counted down once a second by
// GameConstants, set again by whoever starts the next collect. It may run below zero until then.
extern int g_nBonusTimeSec;

enum ThemeButtonType {
    THEME_BUTTON_TYPE_NONE = 0,
    THEME_BUTTON_TYPE_ORDINARY = 1,
    THEME_BUTTON_TYPE_PROMOTIONAL = 2,
};

class GameConstants : public qx::Node {
public:
    static GameConstants* sharedGameConstants();
    // Gives up the singleton's reference; returns the instance it held.
    static GameConstants* releaseGameConstants();
    static GameConstants* create();
    bool init() override;
    ~GameConstants() override;

    // The hourly countdown runs from init for the life of the process; stopping it only logs, because the
    // lobby, the machines and the events all read g_nBonusTimeSec and none of them owns the timer.
    // While a screen ticks the countdown itself (the lobby schedules onBonusTimer every second), the
    // catalogue's own timer stands down, so the countdown falls once a second whoever ticks it.
    void startBonusTimer();
    void stopBonusTimer();
    void onBonusTimer(float dt);
    void setBonusTimerSource(qx::Node* source) { _bonusTimerSource = source; }
    // Only the screen that is the source gives it up.
    void clearBonusTimerSource(qx::Node* source) {
        if (_bonusTimerSource == source) _bonusTimerSource = nullptr;
    }
    qx::Node* getBonusTimerSource() const { return _bonusTimerSource; }
    // Set when the countdown reached zero and the collect sound played; the lobby clears it after a collect.
    bool getIsCollectSoundPlayed() const { return _collectSoundPlayed; }
    void setIsCollectSoundPlayed(bool played) { _collectSoundPlayed = played; }

    // ---- store and value tables (an index outside a table is logged and answers 0 or "") ----------
    int64_t returnStoreCoins(int index);
    int returnGemCoins(int index);
    int returnBlackDiamondPackAmounts(int index);
    std::string returnGemPackIdentifier(int index);
    int returnBonusValue(int index);
    int returnMysteryValue(int index);

    // ---- hourly collect -------------------------------------------------------------------------
    int returnBonusCollectionValue();
    int returnBonusCollectionVIPValue();
    // The interval to count down after a collect: the collect interval, scaled by the multiplier of the
    // running collect-time event (special timed event of type 2) when there is one.
    int returnBonusInitSec();
    // The interval scaled by an event multiplier, truncated toward zero. A multiplier that is not a
    // positive finite number keeps the interval (logged); a product beyond int is capped.
    static int scaleCollectInterval(int interval, double multiplier);
    int getCollectInterval() const { return _collectInterval; }
    void pollServerForCollectInfo();
    void responsePollServerForCollectInfo(qx::Ref* reply);
    // The "parameters" field of the collect-info request: {"deviceid":"<id>"} written by a JSON writer.
    static std::string collectInfoParameters(const std::string& deviceId);
    bool isTurboCollectEnabledOnServer() const { return _turboCollectOnServer; }
    bool isCurrentCollectTurbo() const { return _currentCollectTurbo; }
    void setIsCurrentCollectTurbo(bool turbo) { _currentCollectTurbo = turbo; }

    // ---- promotion items: coins granted per item id ----------------------------------------------
    void addPromoItems(const std::string& itemId, int64_t coins);
    // 0 for an id never recorded.
    int64_t getCoinsFromPromoItem(const std::string& itemId) const;

    // ---- the ordered machine list (needs no instance) -------------------------------------------
    // A fresh copy, lobby order; a machine's stage index is its position.
    static std::vector<std::string> getStageTags();
    static std::vector<std::string> getDefaultPopularStageTags();
    // The popular tab for this player: the server's stored list when the tab's filter keeps it whole,
    // otherwise (and on the first run before the lobby's first experience) the filtered default list.
    std::vector<std::string> getPopularStageTags();
    // Favourite machines, lobby and VIP lounge together, newest first.
    std::vector<std::string> getFavoritesStagesFromDefaults();
    // The ten machines entered last, lobby and VIP lounge together, newest first.
    std::vector<std::string> getRecentStagesFromDefaults();

    // ---- per-machine constants ------------------------------------------------------------------
    void initMaps();
    // 0 for "StageTagNotAvailable" and for a machine without an entry.
    int returnLevelNumForStageUnlockByTag(const std::string& tag);
    // The by-index lookups answer as their by-tag twins for the tag at that stage index
    // ("StageTagNotAvailable" outside the ordered list).
    int returnLevelNumForStageUnlock(int index);
    // The stored gem unlock price (rewritten from the built-in prices at every launch), 0 when none.
    int returnGemPriceForStageUnlockByTag(std::string tag);
    int returnGemPriceForStageUnlock(int index);
    int returnGemPriceForMapChapterByChapterTag(std::string chapter);
    // 2 for a VIP-lounge machine, else the catalogue's value, 1 without an entry.
    int returnBlockSizeForStageByTag(std::string tag);
    int returnBlockSizeForStageByIndex(int index);
    // -1 for the empty tag; the price of a gem-only machine, 0 for every other (there are none).
    int returnGemPriceForStageByStage(std::string tag);
    int returnThemeButtonTypeForStageByTag(std::string tag);
    int returnThemeButtonTypeForStageByIndex(int index);

    // ---- start-up duties ------------------------------------------------------------------------
    // Writes the built-in gem unlock prices to the store (no request goes out).
    void pollServerForStageUnlockGemPrice();
    void setStageUnlockGemPrices(const std::map<std::string, int>& prices);
    // Seeds the featured file with the defaults (first launch, new app version) and asks the server.
    void pollServerForFeaturedMachines();
    void responsePollServerForFeaturedMachines(qx::Ref* reply);
    // The "parameters" field of the featured request: compact JSON, members in name order.
    static std::string featuredMachinesParameters(double balance, const std::string& deviceId, const std::string& fbId,
                                                  int level, const std::string& version);
    static std::vector<std::string> getDefaultFeaturedThemes();
    // Replaces the featured file only when every tag is a lobby machine whose banner is on the device;
    // the first tag that fails is logged and the stored list stays.
    void setFeaturedThemes(const std::vector<std::string>& themes);
    // The stored list; empty when the featured file does not exist.
    std::vector<std::string> getFeaturedThemes();
    static std::string featuredFilePath();

    // ---- the last special gift granted by the server --------------------------------------------
    void setSpecialGift(const char* text);
    std::string getSpecialGift() const;

private:
    GameConstants() = default;
    void storeStageUnlockGemPrices(const std::map<std::string, int>& prices);
    static void writeFeaturedFile(const std::vector<std::string>& themes);

    void onOwnBonusTimer(float dt);

    bool _collectSoundPlayed = false;
    qx::Node* _bonusTimerSource = nullptr;
    int _collectInterval = 7200;
    bool _turboCollectOnServer = false;
    bool _currentCollectTurbo = false;
    std::map<std::string, int64_t> promoItemsMap;

    std::string _specialGift;
    std::map<std::string, int> stageUnlockLevelMap;
    std::map<std::string, int> stageUnlockGemPriceMap;
    std::map<std::string, int> stageBlockSizeMap;
    std::map<std::string, int> themeButtonTypeMap;
    std::map<std::string, int> stageGemPriceMap;
    std::map<std::string, int> mapChapterGemPriceMap;
};
