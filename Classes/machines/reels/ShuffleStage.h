#pragma once
// The shuffle machine ("fairytale"). After a spin that wins nothing and shows no wild, one such spin in
// shuffleOdds (5 unless "shuffle/getshuffleodds.php" says otherwise; 0 never) is offered a free shuffle: the
// shuffle button takes the spin button's place and the offer waits for the press, in auto and free spins
// too. The press pops two to four wilds onto distinct visible cells, then the fifteen visible symbols move
// over the fifteen cells in three animated passes (each a uniform permutation of the last); the result is
// read from where the moving copies stand, written into the cells and evaluated and paid as the spin's
// result, and the spin's end reports "SHUFFLE_GOT_SHUFFLE". On "fairytale" a wand sweeps in meanwhile.
//
// While a shuffle is pending or running (shuffleLock) every control stays disabled, and a spin press does
// nothing; the spin's result display (which ends the spin) waits for the shuffle's end.
//
// Cells 0 to 14 run in reading order: 0 to 4 the top row of reels 1 to 5, then the middle row, then the
// bottom; in a reel's strip they are entries 2 (top), 1 and 0 (bottom).
//
// The class is split over files:
//   ShuffleStage.cpp         creation, the odds and their reply, the spin, the decision, the report, music,
//                            surprises and the machine-info popup
//   ShuffleStageShuffle.cpp  the offer and its buttons, the wilds, the passes, the end of the shuffle, the wand

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/BaseStage.h"

class ShuffleStage : public BaseStage {
public:
    static constexpr unsigned int kDefaultShuffleOdds = 5;
    static constexpr int kCellCount = 15;
    static constexpr int kPasses = 3;
    static constexpr int kWildType = 15;
    static constexpr int kShuffleButtonBackgroundTag = 998;
    static constexpr int kShuffleMenuTag = 999;
    static constexpr int kShuffleStartEmitterTag = 996;
    static constexpr int kConstantRotationTag = 997;
    static constexpr int kShuffleSpriteZOrder = 3;
    static constexpr int kInfoZOrder = 21;
    static constexpr const char* kReplyTag = "ShuffleStage Service";

    static qx::Scene* scene();
    static ShuffleStage* create();
    ~ShuffleStage() override;

    // ==== creation, odds, spin, decision, report, music, info (ShuffleStage.cpp) ====
    bool init() override;
    void initSymbolRatesService() override;
    void setShuffleOdds();
    void responseServer(qx::Ref* reply);
    unsigned int getShuffleOdds() const { return m_nShuffleOdds; }

    void processSpin() override;
    void processStopSpin() override;
    void dispMatchingInfo() override;
    void endOfSpin() override;
    // The odds draw of a losing spin won and no wild on screen; draws, acts on nothing.
    bool isShuffleCurrentReelResult();
    void reportShuffleEvent();
    // The parameters text of the report, from the spin's record.
    std::string shuffleEventParameters();

    void updateBetPlusButtonState() override;
    void updateBetMinusButtonState() override;
    void setBtnStates(bool enabled) override { BaseStage::setBtnStates(enabled); }
    void onLine(qx::Ref* = nullptr) override {}

    void playBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isScatterSoundPlaying() override;
    void stopHighlightSpin() override;
    void dispGenie() override;
    void removeGenie(qx::Ref* sender, qx::Ref* genie) override;
    void dispLeprechaunSurprise() override;
    void removeLeprechaunSurprise() override;
    void dispHotMachineSurprise() override;
    void removeHotMachineSurprise(qx::Ref* sender = nullptr) override;
    virtual void stopAutoSpinParticles();
    virtual void resumeAutoSpinParticles();
    bool isNeedToPlayBackgroundMusicFromStart();

    void displayInfo();
    // The info, the frame after its pictures (infoPictures) are decoded on the workers.
    void onInfo(qx::Ref* sender = nullptr) override;
    static std::vector<std::string> infoPictures();
    void onInfoPlayNow(qx::Ref* sender = nullptr);
    void displayPayTable(qx::Ref* sender = nullptr);
    void removeMachineInfo();

    // ==== the offer, the wilds, the passes, the wand (ShuffleStageShuffle.cpp) ====
    void processShuffleMode();
    void presentShuffleButton();
    // The shuffle button and its backdrop, which a losing spin's end offers in its frame: decoded with the spin
    // start's pictures and kept as long.
    void preloadSpinStartPictures() override;
    static std::vector<std::string> shuffleButtonPictures();
    // The fifteen visible cells in cell order (retained by the caller that keeps it), each tagged with its
    // cell index.
    std::vector<SymbolSprite*> getArrayOfVisibleSymbols();
    void onButtonShufflePressed(qx::Ref* sender = nullptr);

    void popSomeWildsOnTheReel();
    // `count` distinct cells in the order drawn.
    std::vector<int> choosenWhereToPopWilds(int count);
    void popWildSymbolAtSymbol(SymbolSprite* cell, bool isLast);
    void changeAnySymbolToWild(SymbolSprite* cell);
    void changeLastSymbolToWild(SymbolSprite* cell);
    void onAllWildsHaveBeenPoped();

    void shuffleCurrentReelResult();
    void copyVisibleSprites(const std::vector<SymbolSprite*>& cells);
    void scaleShuffledSymbols(bool up);
    void shuffleVisibleSymbols();
    void moveVisibleSymbols();
    void moveSymbolnewPosition(qx::Sprite* sprite, bool isLast, const qx::Vec2& point);
    void onSymbolsMovementEnded();
    void updateMovingSpritesPosition();
    void endShuffle();
    void updateResultSymbolArray();
    void setArrayOfVisibleSymbols(const std::vector<SymbolSprite*>& cells);
    void removeVisibleSymbols();
    void removeShuffleSprites();

    void addSpecialShuffleIndicator();
    void playSpecialShuffleIndicatorEffect();
    void bringWandToView();
    void tiltMagicWand();
    void startWandUpDownMovement();
    void bringWandFromView();

    void animateSpinButtonDisappear();
    void animateShuffleButton();
    void enterConstantRotation();
    void enableShuffleBtn();
    void animateSpinButtonAppear();
    void showGreySpinButton();
    void darkenScreen(bool on);
    void initIndexesArray();

    void playShuffleButtonAppears();
    void playShuffleButtonRotationLoop();
    void stopShuffleButtonRotationLoop();
    void playShuffleButtonDisappears();
    void playShuffleComplete();
    void playShuffleSound();
    void playWildPopSound();
    void playButtonShuffleClicked();
    void playWandStroke();

    // Shuffles the vector in place: entry i swaps with entry i + (draw mod (n - i)).
    static void shuffle(std::vector<int>& order);
    // a + (b - a) x r, r uniform in [0, 1) from one draw.
    static float randomFloatBetween(float a, float b);

    bool isShuffleSpinActive() const { return m_bShuffleSpinActive; }
    bool isShuffleHappened() const { return m_bShuffleHappened; }
    bool isShuffleLocked() const { return m_bShuffleLock; }
    bool isShufflePressed() const { return m_bShufflePressed; }
    int getPassesLeft() const { return m_nPassesLeft; }
    const std::vector<int>& getShuffleOrder() const { return m_vShuffleOrder; }
    const std::vector<int>& getCellOrder() const { return m_vCellOrder; }
    const std::vector<qx::Sprite*>& getShuffleSprites() const { return m_vShuffleSprites; }
    const std::vector<SymbolSprite*>& getVisibleSymbols() const { return m_vVisibleSymbols; }
    qx::MenuItem* getShuffleButton() const { return m_pShuffleButton; }
    qx::Sprite* getWand() const { return m_pWand; }
    qx::Node* getInfoLayer() const { return m_pInfoLayer; }
    qx::Node* getDimOverlay() const { return m_pDimOverlay; }

protected:
    ShuffleStage() = default;
    void releaseVisibleSymbols();
    void releaseShuffleSprites();
    qx::Vec2 wandStartPosition() const;
    void playShuffleEffect(const char* name);
    void onProcessShuffleModeDelay(float dt);

    qx::Size m_winSize;
    std::array<qx::Vec2, kCellCount> m_shuffleTargets = {};
    int m_nPassesLeft = kPasses;
    bool m_bShuffleSpinActive = false;
    bool m_bShuffleHappened = false;
    bool m_bShuffleLock = false;
    qx::Node* m_pDimOverlay = nullptr;
    qx::MenuItem* m_pShuffleButton = nullptr;
    qx::Node* m_pShuffleMenu = nullptr;
    bool m_bShufflePressed = false;
    unsigned int m_nAppearanceSoundId = static_cast<unsigned int>(-1);
    unsigned int m_nRotationLoopSoundId = static_cast<unsigned int>(-1);
    unsigned int m_nShuffleOdds = kDefaultShuffleOdds;
    qx::Sprite* m_pWand = nullptr;
    qx::ParticleSystemQuad* m_pWandSparkles = nullptr;
    qx::Node* m_pInfoLayer = nullptr;
    // One reference each while kept.
    std::vector<qx::Sprite*> m_vShuffleSprites;
    std::vector<SymbolSprite*> m_vVisibleSymbols;
    std::vector<int> m_vCellOrder;
    std::vector<int> m_vShuffleOrder;
};
