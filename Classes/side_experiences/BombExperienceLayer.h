#pragma once
// The bomb side experience of the match machine ("casino_match"). When the explosions of a spin are over the
// machine asks it at ENTRY_POINT_MATCH_POST_EXPLOSIONS; unless the machine runs auto spin, is in scatter mode
// or is about to win a bonus, scatter or jackpot item, a turn of 4 bombs opens. The player drags bombs onto
// the grid (or taps the inventory for a random spot); a bomb settles on the nearest non-special cell and
// marks it with its neighbours. Detonate pays gems, explodes the marked cells through the machine's
// explosion sequence (which asks this one again when it is over: the next turn) and raises the win
// multiplier by one a bomb, at most 100. Skip ends the turns: a multiplier of 2 or more multiplies the
// spin's running win; then the machine is called back.
//
// Price of a turn's n bombs, B the bet as a whole number, D the bombs detonated since the last Skip: one gem
// a bomb on a coin bet; with gems, the sum for k = 1..n of base + step x (D + k - 1), base = ceil(B / 2)
// (1 below 2), step = ceil(B / prize factor). The prize factor (3.0 until the server's
// "getbombprizefactor.php" says otherwise) is taken only when written as a positive floating-point number.
//
// The first turn on a machine runs a five-card tutorial that switches the inventory, moving placed bombs and
// Detonate on and off; Skip stays the way out at every step (it ends the tutorial, which starts again on the
// next turn until its last card was shown); its seen flag is stored per theme. Outside it three pulsing cues
// point at the board, the inventory and Detonate.
//
// The layer is a child of the machine while registered; everything runs on the game thread. Detonate and
// Skip act once a turn (a second press while the first runs is ignored).
//
// Files: BombExperienceLayer.cpp (registration, turns, price, detonation, Skip, the prize factor),
// BombExperienceLayerPlacement.cpp (dragging, tapping and the areas the bombs mark),
// BombExperienceLayerStore.cpp (the gem store), BombExperienceLayerTutorial.cpp (tutorial and cues).

#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

class MatchGridCell;
class MatchAnyMachine;
namespace qx {
class LabelBMFont;
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace qx

class BombExperienceLayer : public SideExperience {
public:
    static constexpr int kMarkTag = 43242252;
    static constexpr int kShakeTag = 43242253;
    static constexpr int kTutorialScreenTags[5] = {43242254, 43242255, 43242256, 43242257, 43242258};
    static constexpr int kStoreTag = 6546442;
    static constexpr int kRadiusTag = 0;
    static constexpr int kFuseTag = 1;
    static constexpr int kBombsPerTurn = 4;
    static constexpr int kMaxMultiplier = 100;
    static constexpr float kDefaultPrizeFactor = 3.f;
    static constexpr const char* kEndpoint = "getbombprizefactor.php";

    static BombExperienceLayer* create();
    bool init() override;
    ~BombExperienceLayer() override;

    // Exact, case-sensitive match of the whole tag.
    // The machine's pictures the layer shows (its buttons, inventory, bombs and their marks, the tutorial's
    // cards and cues), each as its sprite is made of.
    static std::vector<std::string> pictures();
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

    void update(float dt) override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    // ---- turns, price and labels (BombExperienceLayer.cpp) ----
    virtual void registerOnMatchMachine();
    virtual void enableBombPlacement();
    virtual void disableBombPlacements();
    void onDetonate(qx::Ref* sender = nullptr);
    void onSkip(qx::Ref* sender = nullptr);
    void setGemPriceOnCurrentBombsPlaced();
    void updateLabels();
    void setBombInventoryEnabled(bool enabled);
    std::vector<MatchGridCell*> getAffectedItemsAroundItem(MatchGridCell* cell);
    void markItem(MatchGridCell* cell);
    void shakeItem(MatchGridCell* cell);
    void removeShakeFromItem(MatchGridCell* cell);
    void removeAllRelevantMarkingsAroundbomb(qx::Sprite* bomb);
    std::vector<MatchGridCell*> getAllMarkedItemsWithBombs();
    qx::Vec2 getGlobalItemLocationOnHandler(MatchGridCell* cell);
    qx::Vec2 getRandomPlacementOnBoard();
    void placebombRandomlyOnBoard();
    void onbombPlacementFailed();
    void detonatePlacedBombs();
    void detonateItems(const std::vector<MatchGridCell*>& cells);
    void pollServerForBombPrizeFactor();
    void responsePollServerForBombPrizeFactor(qx::Ref* reply);
    void onAppBecameActive(qx::Ref* sender = nullptr);

    // ---- the store (BombExperienceLayerStore.cpp) ----
    void openCoinStore(bool gems);
    void onOpenStore(qx::Ref* sender = nullptr);
    void onOpenGemStore(qx::Ref* sender = nullptr);
    void removeStore(bool keepOverlay);
    // The store's closed callback (a Bool object: whether it closes to switch stores, keeping the shadow).
    void onStoreClosed(qx::Ref* switching);
    void onFailedToOpenStore(qx::Ref* = nullptr);

    // ---- tutorial and cues (BombExperienceLayerTutorial.cpp) ----
    void runFirstExperience();
    void showFirstExperienceDragBombScreen();
    void showFirstExperienceMoveBombScreen();
    void showFirstExperiencePlaceOneMoreBombscreen();
    void showFirstExperienceDetonateBombsScreen();
    void showFirstExperienceSummeryScreen();
    void endFirstExperience();
    void createHandPointer();
    void startHandPointerDragAction();
    void startHandPointerPointActionOnBomb(qx::Sprite* bomb);
    void addPulseAroundBoard();
    void addPulseAroundBombInventory();
    void addPulseAroundDetonateButton();
    void removePulseAroundBoard();
    void removePulseAroundBombInventory();
    void removePulseAroundDetonateButton();

    // The machine's picture of that name, or a stand-in of the package picture's size while the package is
    // not on the device.
    static qx::Sprite* themePicture(const char* name);

    // What tests and the host read.
    int getBombsLeft() const { return m_nBombsLeft; }
    int getPrice() const { return m_nPrice; }
    int getMultiplier() const { return m_nMultiplier; }
    int getBombsDetonated() const { return m_nBombsDetonated; }
    float getPrizeFactor() const { return m_fPrizeFactor; }
    // The looping fuse sound's handle, -1 when none plays.
    int getFuseSound() const { return m_nFuseSound; }
    bool isDragging() const { return m_bDragging; }
    bool isBusy() const { return m_bBusy; }
    bool isTutorialRunning() const { return m_bTutorialRunning; }
    int getTutorialStep() const { return m_nTutorialStep; }
    bool isInventoryUsable() const { return m_bInventoryUsable; }
    bool arePlacedBombsMovable() const { return m_bPlacedBombsMovable; }
    bool isSkipUsable() const { return m_bSkipUsable; }
    bool isDetonateUsable() const { return m_bDetonateUsable; }
    const std::vector<qx::Sprite*>& getPlacedBombs() const { return m_vPlacedBombs; }
    const std::map<std::string, std::vector<MatchGridCell*>>& getBombAreas() const { return m_mBombAreas; }
    const std::vector<MatchGridCell*>& getShakingCells() const { return m_vShakingCells; }
    qx::Sprite* getInventoryIcon() const { return m_pInventoryIcon; }
    qx::Sprite* getDraggedBomb() const { return m_pDraggedBomb; }
    qx::Sprite* getBoardBounds() const { return m_pBoardBounds; }
    qx::MenuItemSprite* getDetonateButton() const { return m_pDetonateButton; }
    qx::MenuItemSprite* getSkipButton() const { return m_pSkipButton; }
    qx::LabelBMFont* getMultiplierLabel() const { return m_pMultiplierLabel; }
    qx::LabelBMFont* getPriceLabel() const { return m_pPriceLabel; }
    qx::Node* getBoardPulse() const { return m_pBoardPulse; }
    qx::Node* getInventoryPulse() const { return m_pInventoryPulse; }
    qx::Node* getDetonatePulse() const { return m_pDetonatePulse; }
    qx::Sprite* getHandPointer() const { return m_pHandPointer; }
    qx::Node* getStoreShadow() const { return m_pStoreShadow; }

protected:
    BombExperienceLayer() = default;

    MatchAnyMachine* machine() const;
    void resetTurn();
    void settleBomb(qx::Sprite* bomb, MatchGridCell* cell);
    void giveFreshTag(qx::Sprite* bomb);
    void endCurrentExperience();
    void playSound(const char* name);
    void popOut(qx::Node* node);

    qx::Sprite* m_pInventoryIcon = nullptr;
    qx::Sprite* m_pDraggedBomb = nullptr;
    qx::Sprite* m_pBoardBounds = nullptr;
    int m_nBombsLeft = kBombsPerTurn;
    int m_nPrice = 0;
    int m_nMultiplier = 1;
    bool m_bDragging = false;
    bool m_bBusy = false;
    qx::LabelBMFont* m_pInventoryCountLabel = nullptr;
    qx::LabelBMFont* m_pPriceLabel = nullptr;
    qx::LabelBMFont* m_pMultiplierLabel = nullptr;
    qx::MenuItemSprite* m_pDetonateButton = nullptr;
    qx::MenuItemSprite* m_pSkipButton = nullptr;
    qx::Node* m_pBoardPulse = nullptr;
    qx::Node* m_pInventoryPulse = nullptr;
    qx::Node* m_pDetonatePulse = nullptr;
    qx::Vec2 m_touchStart;
    qx::Vec2 m_touchEnd;
    bool m_bLeftInventory = false;
    bool m_bDetonating = false;
    bool m_bSkipping = false;
    int m_nBombsDetonated = 0;
    int m_nFuseSound = -1;
    qx::Node* m_pStoreShadow = nullptr;
    bool m_bTutorialRunning = false;
    int m_nTutorialStep = 0;
    bool m_bInventoryUsable = true;
    bool m_bPlacedBombsMovable = true;
    bool m_bSkipUsable = true;
    bool m_bDetonateUsable = true;
    qx::Sprite* m_pHandPointer = nullptr;
    float m_fPrizeFactor = kDefaultPrizeFactor;
    std::vector<qx::Sprite*> m_vPlacedBombs;
    std::map<std::string, std::vector<MatchGridCell*>> m_mBombAreas;
    std::vector<MatchGridCell*> m_vShakingCells;
    qx::Sprite* m_pWinBox = nullptr;
    qx::Menu* m_pMenu = nullptr;
};
