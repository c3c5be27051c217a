#pragma once
// The three-ball bar of "dxball" beside the reels and the brick wall above them. A spin whose result has a
// payline won with the ball symbol (type 0) sends a mark from every visible ball symbol to the bar; the last
// mark adds one ball, which unmasks rows of the wall (ball 1 rows 0 and 1, ball 2 rows 2 and 3, ball 3 row 4).
// The third ball opens the brick game over the whole screen (DxballGameLayer) and the host waits until its
// prize popup is collected. The prize is score x (the average total bet of the spins since the last game) x
// the rates' factor, in black diamonds, truncated; with no spin counted the current total bet stands for the
// average.
//
// The line host asks at points 6 and 7 of a spin and the answer is the same at both; a spin adds one ball,
// so the bar fires at 7 only when it did not fire at 6 of that spin. A firing that finds no visible ball
// symbol ends at once, as does one whose spin has no ball line win.
//
// Persisted per theme through AppSettings: the balls in the bar ("DXCBnum", written at each ball, left at 3
// after a game and read as an empty bar), the spins and total bets since the last game ("DXSpNum", "DXTB",
// at every spin start and 0 when a prize is paid); the pattern ("DXpid") is the game layer's.
//
// Not hosted (the target is not a line host): no spin accounting, it never fires and it shows no
// introduction popup. Rendering thread only.

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class Dictionary;
class Sprite;
}  // namespace qx
class BaseStageWithSideExperienceEntryPoints;
class DxballGameLayer;
class ModalLayer;
class SymbolSprite;

class DxballSideExperience : public SideExperience {
public:
    static constexpr int kBallTag = 1701151401;
    static constexpr int kInfoPopupTag = 1701151402;
    static constexpr int kPrizePopupTag = 1701151403;
    // The two buttons, so a scripted player can press them by tag.
    static constexpr int kInfoOkButtonTag = 1701151404;
    static constexpr int kPrizeCollectButtonTag = 1701151405;
    static constexpr int kMaxBalls = 3;
    static constexpr const char* kBarCompleteEvent = "SIDE_EXPERIENCE_DXBALL_BAR_COMPLETE";

    static DxballSideExperience* create() { return qx::createWith(new (std::nothrow) DxballSideExperience()); }
    ~DxballSideExperience() override;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The ball symbol's type on "dxball", nothing elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    // ---- notifications and buttons ----
    void onProcessSpin(qx::Ref* sender);
    void gameEndedNotification(qx::Ref* dictionary);
    void removeBallFromStack(qx::Ref* sender);
    void removeInfoPopup(qx::Ref* sender);
    void removeWinningPopupAndFinishGame(qx::Ref* sender);

    // ---- steps ----
    bool didGotAnyLineWinWithBallSymbol();
    std::vector<SymbolSprite*> getCollectableSymbols();
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool playSound, bool isLast);
    void addBallToStack();
    void startGame();
    // The pictures the game's start shows: its backdrop and the game's bars and popup.
    static std::vector<std::string> gamePictures();
    // The pictures shown again and again while on the machine, decoded on the workers as it joins it and kept
    // until it leaves: the ball, made anew for every ball of a game, the blocks, shown by each game, and the
    // prize's popup at a game's end.
    static std::vector<std::string> keptPictures();
    void showWinningPopup(double prize);
    void removeGameLayer();
    // The prize of a game with this score from the counters now.
    int64_t prizeForScore(double score) const;
    qx::Vec2 getPositionForBall(int ball) const;

    // ---- state, for the host and tests ----
    int getCollectedBalls() const { return m_nCollectedBalls; }
    int getSpinsSinceLastGame() const { return m_nSpinsSinceLastGame; }
    double getTotalBetsSinceLastGame() const { return m_dTotalBetsSinceLastGame; }
    DxballGameLayer* getGameLayer() const { return m_pGameLayer; }
    qx::Sprite* getStackSprite() const { return m_pStackSprite; }
    ModalLayer* getGameBackdrop() const { return m_pGameBackdrop; }
    bool isFiring() const { return m_bFiring; }
    bool isInGame() const { return m_bInGame; }
    // Ball sprites on the bar now.
    int countBallSprites() const;

protected:
    DxballSideExperience() = default;

private:
    BaseStageWithSideExperienceEntryPoints* host() const;
    bool isListenerOfSpinMachineType() const;
    void initData();
    void initViews();
    void showInfoPopup();
    void updateBallStackFromHistory();
    void registerOnSpinMachine();
    void setSelfAboveBars();
    void setSelfBelowBars();
    int getSpinSpeedState() const;
    void revealBlocksRow(int row, bool instant);
    void resetBallStack();
    void endSideExperience(float delay);
    void endCurrentExperience();
    qx::Sprite* picture(const std::string& name) const;
    void playSound(const std::string& name) const;
    void addBallSprite(int index, bool animated);

    qx::Size m_windowSize;
    qx::Vec2 m_screenCentre;
    qx::Vec2 m_boardPosition;
    qx::Size m_boardSize;
    ModalLayer* m_pGameBackdrop = nullptr;
    qx::Sprite* m_pStackSprite = nullptr;
    DxballGameLayer* m_pGameLayer = nullptr;  // retained
    int m_nCollectedBalls = 0;
    int m_nSpinsSinceLastGame = 0;
    double m_dTotalBetsSinceLastGame = 0.0;
    bool m_bHosted = false;
    bool m_bFiring = false;
    bool m_bInGame = false;
    // The spin's firing at point 6 has added its ball: point 7 of the same spin adds none.
    bool m_bFiredThisSpin = false;
    // Set when a game's prize is paid, cleared by the collect that closes it (which acts once).
    bool m_bPrizeShown = false;
};
