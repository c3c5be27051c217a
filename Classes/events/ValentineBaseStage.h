#pragma once
// The five-reel machine of "valentine". Beside the reels stands the heart tank: every heart symbol (type 7)
// visible when the reels stop pours getHeartsWonPerHeartSymbol() hearts into it. When the tank reaches its
// goal the spin stays open (no payline display, no free or automatic spin goes on), the personal-goal popup
// (ValentinePersonalWinLayer) opens, and its collect pays the prize by the machine's currency, drains the
// goal's worth of hearts, doubles the goal and ends the spin as a normal one.
//
// Hearts collected and the goal are saved ("heartsCollected", "heartsGoal") at every change, so they carry
// over between visits and restarts. The hearts that reach the goal owe its prize in their commit
// (OwedPrizes, kGoalPrizeId); the collect pays it together with the drained tank and the doubled goal in one
// commit, and a launch that finds it still owed (the app ended with the popup up) does the same. At rest
// 0 <= collected < goal; a stored count at or above the goal with nothing owed (an older version ended with
// the popup up) is shown as goal - 1, so the next heart symbol reaches it again.
// The prize is paid once per goal: onPersonalGoalCollect acts only while the goal is reached.
//
// The spin, in order: processSpin (the tooltip closes) -> processStopSpin (the stop event, the holds, the
// evaluation) -> dispMatchingInfo (the tank snapped, hearts shot, the fill 0.7 s later; the result display
// unless the goal is reached) -> continueStopSpin (buttons back once nothing holds the stop).
//
// The class is split over files:
//   ValentineBaseStage.cpp      creation, the spin cycle, the hearts of a spin, the goal, its prize, clean-up
//   ValentineBaseStageTank.cpp  the tank's nodes, fill and drain animations, labels, particles, coins, tooltip

#include <string>

#include "data/Wallet.h"
#include "stage/BaseStage.h"

namespace qx {
class Action;
class LabelTTF;
class MenuItem;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}  // namespace qx

class ValentineBaseStage : public BaseStage {
public:
    static constexpr int kHeartSymbolType = 7;
    static constexpr int kPersonalGoalPopupZOrder = 21;
    static constexpr int kBaseGoal = 1500;
    // The reached goal's prize in the owed prizes.
    static constexpr const char* kGoalPrizeId = "valentine.personalGoal";
    // The stored tank once the reached goal is paid: the goal's worth of hearts out, the goal doubled (it
    // stays where it is past half the int's range), as records for the payment's commit.
    static Wallet::Records goalPaidRecords();
    // The tank bar and the tooltip button, for scripts that look for them.
    static constexpr int kTankBarTag = 2140211;
    static constexpr int kToolTipTag = 2140212;

    static qx::Scene* scene();
    static ValentineBaseStage* create();
    ~ValentineBaseStage() override;
    bool init() override;

    // ==== the spin cycle and the goal (ValentineBaseStage.cpp) ====
    void stageCleanup() override;
    void removeSceneCache() override;
    bool isContinueProcess() override;
    void processSpin() override;
    void processStopSpin() override;
    void continueStopSpin() override;
    void dispMatchingInfo() override;

    // Heart symbols among the 15 visible cells.
    int numOfHeartSymbols();
    // ceil((bet index + 1) x lines played / (max lines x 20) x 19) + 1: 2 at bet index 0 up to 20 at 18 and 19
    // with every line played.
    int getHeartsWonPerHeartSymbol();
    // Hearts per second of the drain: ceil(goal / 100 x 30).
    int getHeartDrainRate();
    // Adds the hearts the spin's evaluation counted (saved) and fills the tank by them.
    void raiseHeartsTank();
    // Takes the goal's worth out (saved), drains the display, doubles the goal (saved) and shows it.
    void drainHeartsTank();
    // The prize popup of the goal just reached.
    virtual void dispPersonalGoalWinLayer();
    // The prize popup's font with the spin start's pictures.
    void preloadSpinStartPictures() override;
    // The prize popup's collect: the event reported, the tank drained, the prize paid by the bet currency, the
    // spin ended. Nothing (logged) unless the goal is reached: a second collect of the same goal pays nothing.
    virtual void onPersonalGoalCollect(double win);
    // trunc(500 x ln k + 100 x level), k = goal / 1500 (whole) above 1500, else 1.
    static int personalGoalPrize(int goal, int level);

    // ==== the tank (ValentineBaseStageTank.cpp) ====
    void raiseHeartTankBy(int n);
    void drainHeartTankBy(int n);
    // Stops every tank animation and shows the stored values at once.
    void resetHeartTank();
    void resetLabels();
    void setHeartsCollectedLabel(int n);
    void setHeartsGoalLabel(int n);
    void updateRaiseHeartTankLabels(float dt);
    void updateDrainHeartTankLabels(float dt);
    void shootHeartsToTank();
    void shootHeartsFromSymbol(SymbolSprite* symbol, const qx::Vec2& target);
    void adjustEmitterAngle(qx::Node* sender, qx::ParticleSystemQuad* emitter);
    void shootCoinsAtBalance(int count);
    void removeCoinSprite(qx::Node* sender, qx::Node* sprite);
    void onToolTipPressed(qx::Ref* sender);
    void removeToolTip(qx::Node* sender, qx::Node* sprite);
    // A tank label's text: "%d" up to plainUpTo, then thousands ("1K", "1.2K") up to a million, then
    // millions ("1M", "1.5M"); the decimal is the next digit down, left out when it is 0.
    static std::string heartsLabelText(int n, int plainUpTo);

    int getHeartsCollected() const { return m_nHeartsCollected; }
    void setHeartsCollected(int hearts) { m_nHeartsCollected = hearts; }
    int getHeartsGoal() const { return m_nHeartsGoal; }
    bool isPersonalGoalReached() const { return m_bGoalReachedThisSpin; }
    bool areHeartsCountedThisSpin() const { return m_bHeartsCountedThisSpin; }
    qx::ProgressTimer* getTankBar() const { return m_pTankBar; }
    qx::Sprite* getRedHeart() const { return m_pRedHeart; }
    qx::LabelTTF* getHeartsCollectedLabel() const { return m_pCollectedLabel; }
    qx::LabelTTF* getHeartsGoalLabel() const { return m_pGoalLabel; }
    qx::MenuItem* getToolTipButton() const { return m_pToolTipButton; }
    // The prize popup while it is up (a child of the stage), else nullptr.
    qx::Node* getPersonalGoalWinLayer() const;

protected:
    ValentineBaseStage() = default;

    // The tank's nodes, then the stored values shown.
    void loadHeartTank();
    // Where the red heart rests for the stored values, in the bar's space.
    qx::Vec2 redHeartPoint() const;
    float tankPercentage() const;
    void stopTankSound();
    // A label on `parent` made anew when the text's length changes (its font size follows the length).
    qx::LabelTTF* relabel(qx::LabelTTF* label, qx::Node* parent, const std::string& text, float baseSize);

    int m_nHeartsCollected = 0;
    int m_nHeartsGoal = kBaseGoal;
    int m_nLabelStep = 0;
    int m_nLabelRemaining = 0;
    qx::ProgressTimer* m_pTankBar = nullptr;
    qx::Sprite* m_pTankFrame = nullptr;
    qx::Sprite* m_pRedHeart = nullptr;
    qx::Sprite* m_pBrownHeart = nullptr;
    qx::LabelTTF* m_pCollectedLabel = nullptr;
    qx::LabelTTF* m_pGoalLabel = nullptr;
    qx::MenuItem* m_pToolTipButton = nullptr;
    qx::Action* m_pDrainAimAction = nullptr;
    qx::Action* m_pPulseAction = nullptr;
    bool m_bGoalReachedThisSpin = false;
    unsigned int m_nTankSoundId = 0;
    qx::Vec2 m_drainTarget;
    // The hearts the evaluation counted, poured in by the fill 0.7 s later: the grid may already be spinning
    // again by then, so the fill does not count it anew.
    int m_nPendingHearts = 0;
    // A spin's hearts go in once: the stop is processed again when a surprise on a losing spin ends.
    bool m_bHeartsCountedThisSpin = false;
};
