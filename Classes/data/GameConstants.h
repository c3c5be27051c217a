#pragma once
// The machine catalogue singleton: per-machine unlock levels, gem prices, lobby tile sizes and button
// types by theme tag, the ordered machine list, and the special-gift text. An engine node so that it can own
// a timer; it is never added to the scene graph. Game thread only.

#include <map>
#include <string>
#include <vector>

#include "nodes/Node.h"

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
    int returnLevelNumForStageUnlockByTag(std::string tag);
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
    void pollServerForFeaturedMachines();

    // ---- the last special gift granted by the server --------------------------------------------
    void setSpecialGift(const char* text);
    std::string getSpecialGift() const;

private:
    GameConstants() = default;
    void storeStageUnlockGemPrices(const std::map<std::string, int>& prices);

    std::string _specialGift;
    std::map<std::string, int> stageUnlockLevelMap;
    std::map<std::string, int> stageUnlockGemPriceMap;
    std::map<std::string, int> stageBlockSizeMap;
    std::map<std::string, int> themeButtonTypeMap;
    std::map<std::string, int> stageGemPriceMap;
    std::map<std::string, int> mapChapterGemPriceMap;
};
