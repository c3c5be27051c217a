#pragma once
// The board-game trail of "medusa": a banner over the machine shows a trail of 51 tiles with the player's
// pin. Every paid spin moves the pin one tile and adds 2.5% of the total bet to the trail prize; the tile it
// lands on acts on that spin (a line-win multiplier at point 7, a sack of coins or free spins at point 6, a
// blitz that turns cells into the type-0 symbol at the step). At tile 50 a chest opens over the machine,
// counts up and pays the prize, and a new trail is laid out. Every spin also thins out the type-0 symbol.
//
// Works only on the line host (BaseStageWithSideExperienceEntryPoints); on any other target it builds
// nothing and answers no. The walk and the chest are driven by the stage's spin notifications; the entry
// points only carry the perks. Progress, tiles and prize are stored per theme and survive restarts; a
// stored tile list that is not 51 kinds from 0 to 10 is drawn anew, a stored progress is clamped to 0..50.
//
// Files: TrailSideExperience.cpp (the rules: tiles, step, entry points, perks, end of the trail),
// TrailSideExperienceBanner.cpp (the banner, podiums, pin, walk, picture and the chest screen).

#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class BaseStage;
class ImageParameters;

enum TrailSideExperienceTileType {
    TILE_TYPE_NONE = 0,
    TILE_TYPE_WIN_X2 = 1,
    TILE_TYPE_WIN_X3 = 2,
    TILE_TYPE_WIN_X5 = 3,
    TILE_TYPE_WIN_X10 = 4,
    TILE_TYPE_WIN_X40 = 5,
    TILE_TYPE_GOLD_SACK = 6,
    TILE_TYPE_5_FREE_SPINS = 7,
    TILE_TYPE_10_FREE_SPINS = 8,
    TILE_TYPE_15_FREE_SPINS = 9,
    TILE_TYPE_MEDUSA_BLITZ = 10,
};

class TrailSideExperience : public SideExperience {
public:
    static constexpr int kTileCount = 51;
    static constexpr int kLastTile = kTileCount - 1;
    static constexpr int kPerkDisplayTag = 1860;
    static constexpr int kExtraCheckpointTag = 16330111;
    static constexpr int kRoadEndTag = 1858;
    static constexpr int kRoadEndMaskTag = 1859;
    static constexpr int kPodiumPerkTag = 16330110;
    static constexpr int kChestScreenTag = 16330108;
    static constexpr int kChestTag = 16330109;
    static constexpr int kFreeSpinWonLayerTag = 16330107;

    static TrailSideExperience* create() { return qx::createWith(new (std::nothrow) TrailSideExperience()); }
    ~TrailSideExperience() override;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void endCurrentExperience();

    // ---- the rules (TrailSideExperience.cpp) ----
    void registerOnSpinMachine();
    void onSpinStarts(qx::Ref* sender = nullptr);
    void onSpinEnded(qx::Ref* sender = nullptr);
    void onExitingMachine(qx::Ref* sender = nullptr);
    void onLevelUpScreenOpening(qx::Ref* sender = nullptr);
    void onLevelUpScreenClosed(qx::Ref* sender = nullptr);

    // Multiplier of a kind: 2, 3, 5, 10, 40 for kinds 1 to 5, else 1; free spins: 5, 10, 15 for 7 to 9.
    static int multiplierOfKind(int kind);
    static int freeSpinsOfKind(int kind);
    int getCurrentTile() const;
    int getCurrentLineMultiplier() const { return multiplierOfKind(getCurrentTile()); }
    int getFreeSpinsReward() const { return freeSpinsOfKind(getCurrentTile()); }
    static qx::Sprite* getPerkSprite(int kind);
    static std::string perkImageName(int kind);
    // What a spin's step shows in its frame: the perks a podium reveals, the golden checkpoint under them and the
    // coins of a gold sack. Decoded on the workers as the trail joins its machine and held while it is there.
    static std::vector<std::string> stepPictures();

    void shootParticlesAndAddWinMultiplier(int multiplier);
    void runGoldSackExperience();
    void grantFreeSpins(int count);
    void onFreeSpinWonLayerClosed();
    void runSpecialSymbolBlitzEffect();
    void reduceMedusaSymbolAppearanceByHalf();
    void removeCurrentPerkFromTrail();

    void initTiles();
    std::vector<int> getSavedTrailTiles() const;
    std::vector<int> generateArray() const;
    static int getRandomTileType();
    // The draw's remainder (0..199) to its kind, by the weights of the tile table.
    static int tileTypeForRoll(int roll);
    void saveTrailTiles(const std::vector<int>& tiles) const;
    void removeSavedTrailTiles() const;
    void addToTrailPrize(double amount) const;
    double getTrailPrizeAmount() const;
    int getTrailProgress() const;
    void updateTrailProgress(int value);
    void resetPrizeAmount() const;
    void resetTrail();
    void endSideExperience(float delay);
    int getSpinSpeed() const;
    float getMultiplierPerkParticlesSpeed() const;
    float getTrailAnimationSpeed() const;

    // The stored keys of the current theme.
    static std::string progressKey();
    static std::string tilesKey();
    static std::string prizeKey();

    int getProgress() const { return m_nProgress; }
    const std::vector<int>& getTiles() const { return m_vTiles; }
    bool isAttached() const { return m_pStage != nullptr; }

    // ---- the banner and the chest (TrailSideExperienceBanner.cpp) ----
    void buildBanner();
    void initPodiums();
    void addVisualPerkToTile(qx::Sprite* podium, int kind);
    void setUserPin();
    void setCurrentPerk();
    void revealPerkOnPodiumIfExists(int tilesLeft);
    bool roadEndAdded() const;
    void runWalkAnimation();
    void removePodiums();
    void loadFacebookImage(qx::Sprite* sprite);
    void loadAvatarImage(const std::string& url, qx::Sprite* sprite);
    // "facebookAvatar": the picture record (ImageParameters) or the written file's path (a string).
    void setAvatarTexture(qx::Ref* record);
    void walkToChest();
    void displayChestReward();
    void openChest(qx::Ref* sender = nullptr);
    void payChestPrize();
    void removeChestLayer();
    // The count of the chest: its steps, min(P, 55) in single precision as an int, and the step's size.
    static int chestCountSteps(double prize);

    qx::Node* getContentNode() const { return m_pContentNode; }
    qx::Node* getTrailNode() const { return m_pTrailNode; }
    qx::Sprite* getBanner() const { return m_pBanner; }
    qx::Sprite* getPin() const { return m_pPin; }
    qx::Sprite* getPortrait() const { return m_pPortrait; }
    const std::vector<qx::Sprite*>& getPodiums() const { return m_vPodiums; }
    float getTileSpacing() const { return m_fTileSpacing; }
    bool isChestOpened() const { return m_bChestOpened; }

protected:
    TrailSideExperience() = default;
    BaseStage* stage() const;

    // Not owned: the line host this one is attached to; nullptr otherwise.
    BaseStage* m_pStage = nullptr;
    int m_nProgress = 0;
    bool m_bFiredBeforeStop = false;
    bool m_bFiredBeforeLineWin = false;
    bool m_bLevelUpScreenOpen = false;
    bool m_bEndOfSpinCheckSkipped = false;
    bool m_bChestDue = false;
    bool m_bChestPaid = false;
    double m_dLineWin = 0.0;
    std::vector<int> m_vTiles;

    qx::Node* m_pContentNode = nullptr;
    qx::Node* m_pTrailNode = nullptr;
    float m_fTileSpacing = 0.f;
    float m_fRoadHeight = 0.f;
    qx::Sprite* m_pBanner = nullptr;
    qx::Sprite* m_pBackground1 = nullptr;
    qx::Sprite* m_pBackground2 = nullptr;
    qx::Sprite* m_pRoad1 = nullptr;
    qx::Sprite* m_pRoad2 = nullptr;
    qx::Sprite* m_pRoadEnd = nullptr;
    qx::Sprite* m_pRoadEndMask = nullptr;
    qx::Sprite* m_pPin = nullptr;
    qx::Sprite* m_pPortrait = nullptr;
    bool m_bChestOpened = false;
    // Retained: a podium beyond tile 50 stays out of the scene.
    std::vector<qx::Sprite*> m_vPodiums;
};
