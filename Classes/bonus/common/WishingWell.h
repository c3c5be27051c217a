#pragma once
// Bonus game number 14, the wishing well. A start popup with GO covers a meadow of three wells; GO draws the
// prizes of all three holes (5 to 9 coins, gems and diamonds worth 250 to 600 in each, and the chest in one
// hole, one chance in three each), then the player picks a well. The meadow slides up, a bucket drops over the
// chosen hole and the underground scrolls up past it for 6 s; each prize of that hole that passes the bucket
// is caught (in order, one per 0.05 s check) and adds its value 0.4 s later. After the scroll the chest, when it
// lies in the chosen hole, opens and adds 200. The win goes back through the capped Bonus::onClose.
//
// Every prize reaches the bucket: the package's pictures are sized so that the lowest place a prize can be
// drawn to passes the bucket's line before the scroll ends. The fill draws again while a hole's total is out
// of 250..600, at most kMaxFillDraws times; after that the hole gets kFallbackFill, logged.
//
// Every draw goes through RandomSource. The pictures, particles and sounds are the feature "wishing_well"'s;
// a missing picture is an empty sprite (logged), so the game still plays and ends. The game never removes
// itself: the responder does when it gets the win.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bonus/common/Bonus.h"
#include "bonus/common/WishingWellItem.h"

namespace qx {
class Array;
class LabelBMFont;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class WishingWell : public Bonus {
public:
    static constexpr const char* kFeature = "wishing_well";
    static constexpr int kHoles = 3;
    static constexpr int kMinHoleWin = 250;
    static constexpr int kMaxHoleWin = 600;
    static constexpr int kChestPayout = 200;
    static constexpr int kMaxFillDraws = 100;
    // Five gems: 300, inside 250..600.
    static constexpr int kFallbackFillCount = 5;
    static constexpr WISHING_WELL_ITEMS kFallbackFillKind = WISHING_WELL_GEM;
    static constexpr float kCollisionInterval = 0.05f;
    static constexpr float kDescendTime = 1.5f;
    static constexpr float kScrollTime = 6.0f;
    // Bucket pictures, recorded in its tag.
    static constexpr int kBucketEmpty = 0;
    static constexpr int kBucketHalfFull = 1;
    static constexpr int kBucketFull = 2;
    // For a scripted player (tap-node): the left, centre and right wells.
    static constexpr int kWellTagBase = 1714001;

    static WishingWell* create();
    // The pictures the screen makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool init() override;
    ~WishingWell() override;

    // Buttons.
    void startGame(qx::Ref* sender = nullptr);
    void leftWellPressed(qx::Ref* sender = nullptr);
    void centerWellPressed(qx::Ref* sender = nullptr);
    void rightWellPressed(qx::Ref* sender = nullptr);

    // Timed steps.
    void removePopUpBlock();
    void startEmmitingItems();
    void onBucketDropped() {}
    void onBottomOfWellReached();
    void openChestAndEndGame();
    void endGame();
    void playOpenChestParticles();
    void removeItemAfterCollected(qx::Node* sender, WishingWellItem* item);
    void updateCollisions(float dt);

    // Offered beside the flow.
    void setButtonState(bool enabled);
    void setWinLabel(int value);
    void addToWinLabel(qx::Ref* sender, int amount);
    static int sumItemsOnWell(const qx::Array* items);
    WishingWellItem* generateRandomItem();
    void playItemCollectedSound(WishingWellItem* item);
    void playBucketDropSound();
    static bool itemsIntersect(qx::Sprite* a, qx::Sprite* b);
    void stopAllSound();

    // ---- state, for the machine and tests -----------------------------------------------------------------
    int getWin() const { return m_nWin; }
    int getCaughtCount() const { return m_nCaughtCount; }
    int getChosenItemCount() const { return m_nChosenItemCount; }
    bool isWellChosen() const { return m_bWellChosen; }
    // 0 left, 1 centre, 2 right; -1 before GO.
    int getChestHole() const { return m_nChestHole; }
    int getChosenHoleIndex() const { return m_nChosenHole; }
    // The prizes of a hole still in it (those of the chosen hole leave as they are caught).
    const qx::Array* getItemsOfHole(int hole) const;
    qx::Node* getHole(int hole) const;
    qx::Sprite* getBucket() const { return m_pBucket; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::MenuItem* getGoButton() const { return m_pGoButton; }
    qx::MenuItem* getWell(int hole) const;
    WishingWellItem* getChest() const { return m_pChest; }

protected:
    WishingWell();

    void initScene();
    void showStartPopUp();
    void removePopup();
    void generateWinItems();
    void generateWinItemsOnWellHole(qx::Node* hole, qx::Array* items, bool withChest);
    void fillItemsArray(qx::Array* items, int amount);
    void placeWinningItems(qx::Array* items, qx::Node* hole);
    WishingWellItem* createItem(WISHING_WELL_ITEMS kind);
    WishingWellItem* createCoin() { return createItem(WISHING_WELL_COIN); }
    WishingWellItem* createGem() { return createItem(WISHING_WELL_GEM); }
    WishingWellItem* createDiamond() { return createItem(WISHING_WELL_DIAMOND); }
    WishingWellItem* createChest() { return createItem(WISHING_WELL_CHEST); }
    void addWaterAtWell(qx::Node* hole, bool withChest);
    void wellPressed(int hole);
    void startMovement();
    void playItemCollected(WishingWellItem* item);
    void playItemCollectParticles(qx::Sprite* sprite);
    void updateBucketAppearance();
    void playWellChosenSound();
    void playItemCollectCoinSound();
    void playItemCollectGemSound();
    void playItemCollectDiamondSound();
    void playItemCollectChestSound();

    float m_fLabelScale = 1.f;
    qx::Size m_sizeWin;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pWinFrame = nullptr;
    qx::Sprite* m_pStartPopup = nullptr;
    qx::Node* m_pUnderground = nullptr;
    std::array<qx::Node*, kHoles> m_pHoles{};
    qx::Node* m_pChosenHole = nullptr;
    qx::Sprite* m_pBucket = nullptr;
    std::array<qx::MenuItem*, kHoles> m_pWells{};
    qx::MenuItem* m_pGoButton = nullptr;
    WishingWellItem* m_pChest = nullptr;
    qx::Node* m_pChestWater = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    int m_nWin = 0;
    int m_nCaughtCount = 0;
    int m_nChosenItemCount = 0;
    bool m_bPopupRemoved = false;
    bool m_bWellChosen = false;
    bool m_bEnded = false;
    int m_nAmbientEffectId = 0;
    int m_nMusicEffectId = 0;
    int m_nChestHole = -1;
    int m_nChosenHole = -1;
    // Retained; the prizes of each hole, top prize first.
    std::array<qx::Array*, kHoles> m_pItems{};
    // One of the three: the prizes of the chosen hole still to be caught.
    qx::Array* m_pChosenItems = nullptr;
};
