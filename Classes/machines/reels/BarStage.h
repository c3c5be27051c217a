#pragma once
// The reel stage of the bar machines ("german" as itself, the nine others through BetDependentBarStage).
// Beside the reels stands a tank that bar symbols (type 7) fill: every bar symbol that lands in the 3 x 5
// window pours getBarSymbolsWonPerBarSymbol() into it. When the tank reaches the machine's personal goal the
// spin's own result display is held, the goal popup opens and its collect pays the prize (by the machine's
// currency), drains the tank and doubles the goal; then the held result is shown and the spin ends.
//
// Count and goal are saved per theme at every change, so the progress survives leaving the machine. At rest
// 0 <= count < goal; a saved count at or above the goal (the machine was left with the popup up, nothing
// paid) is used as goal - 1, so the next bar symbol reaches the goal again.
//
// The spin, in order: processSpin (the tank flags cleared) -> processStopSpin (the stop event, the holds,
// the evaluation) -> dispMatchingInfo (the tank raised once per spin; the result display held while the
// goal is reached) -> continueStopSpin (the end of the stop: buttons back, or a hold released).
// While the goal is reached the stage is busy (isContinueProcess false), which keeps auto and free spins
// waiting for the collect. The goal prize is paid once per goal: onPersonalGoalCollect acts only while the
// goal is reached.
//
// The class is split over files:
//   BarStage.cpp      creation, the spin cycle, the goal, the collect, music and clean-up
//   BarStageTank.cpp  the tank's nodes, its raise and drain animations, labels, particles and coins

#include <string>

#include "stage/BaseStage.h"

namespace qx {
class Action;
class LabelBMFont;
class MenuItem;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}  // namespace qx

class BarStage : public BaseStage {
public:
    static constexpr int kBarSymbolType = 7;
    static constexpr int kGoalPopupZOrder = 21;

    static qx::Scene* scene();
    static BarStage* create();
    ~BarStage() override;
    bool init() override;

    // ==== the spin cycle, the goal and the collect (BarStage.cpp) ====
    void stageCleanup() override;
    void removeSceneCache() override;
    void playBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isScatterSoundPlaying() override;
    void setBtnStates(bool enabled) override;
    void stopHighlightSpin() override;
    void processGenie() override;
    void removeGenie(qx::Ref* sender, qx::Ref* genie) override;
    bool isContinueProcess() override;
    void processSpin() override;
    void processStopSpin() override;
    void continueStopSpin() override;
    void dispMatchingInfo() override;
    void onLine(qx::Ref* sender = nullptr) override;
    void removeLeprechaunSurprise() override;
    void removeHotMachineSurprise(qx::Ref* sender = nullptr) override;

    // Bar symbols one bar symbol pours in: ceil(L x (B + 1) / (M x 20) x 19) + 1 with L the lines played, B
    // the bet index and M the machine's lines (2 at bet index 0 up to 20 at 19 with every line played).
    virtual int getBarSymbolsWonPerBarSymbol();
    // Bar symbols among the 15 visible cells.
    int numOfBarSymbolsInResult();
    virtual int getBarSymbolsAdditionFromResultSet();
    virtual bool isBarGoalWillBeReachedThisSpin();
    // Adds the spin's addition to the tank (saved) and animates it.
    virtual void raiseBarSymbolsTank();
    // Empties the tank (saved), animates the drain, doubles the goal (saved).
    virtual void drainBarSymbolsTank();
    // The goal prize popup: ln(goal / 1500, whole) x 500 + level x 100 on the goal just reached.
    virtual void dispPersonalGoalWinLayer();
    // The goal popup's prize font with the spin start's pictures.
    void preloadSpinStartPictures() override;
    // The goal popup's collect: pays the prize by the bet currency, drains the tank, shows the held result.
    // Nothing (logged) unless the goal is reached: a second collect of the same goal pays nothing.
    void onPersonalGoalCollect(double prize);
    virtual void reportBarCompletedEvent(double prize);
    virtual bool isNeedToPlayBackgroundMusicFromStart();
    void addBarSymbols(int n);
    void removeBarSymbols(int n);
    // A recorded win of symbol type 11 to 14.
    bool checkforSpecialWins();
    void removeToolTip(qx::Node* node, qx::Node* data);
    // The goal prize of a goal, at the player's level.
    static double goalPrizeFor(int goal, int level);

    // ==== the tank (BarStageTank.cpp) ====
    virtual void loadTank();
    // Stops every tank animation and shows the stored count at once.
    virtual void resetTank();
    virtual void resetLabels();
    void resetCollectedLabel();
    virtual void setBarSymbolsCollectedLabel(int n);
    virtual void setBarSymbolsGoalLabel(int n);
    virtual void raiseTankBy(int n);
    virtual void drainTankBy(int n);
    // Bar symbols per second of the drain: ceil(goal / 100 x 30).
    int getDrainRate();
    virtual void adjustEmitterAngle(qx::Node* node, qx::ParticleSystemQuad* emitter);
    virtual void shootBarSymbolsToTank();
    virtual void shootBarSymbolsFromSymbol(SymbolSprite* symbol, const qx::Vec2& target);
    void shootCoinsAtBalance(int n);
    // The label ticks (every 0.1 s) that count the fill label up or down to the stored count.
    virtual void updateRaiseBarSymbolsTankLabels(float dt);
    virtual void updateDrainBarSymbolsTankLabels(float dt);

    int getBarSymbolsCollected() const { return m_nBarSymbolsCollected; }
    int getBarSymbolsGoal() const { return m_nBarSymbolsGoal; }
    bool isGoalReached() const { return m_bGoalReached; }
    bool isTankRaisedThisSpin() const { return m_bTankRaisedThisSpin; }
    bool isSpecialWinThisSpin() const { return m_bSpecialWinThisSpin; }
    qx::ProgressTimer* getTankProgress() const { return m_pTankProgress; }
    qx::Sprite* getTankProgressHead() const { return m_pTankProgressHead; }
    qx::Sprite* getTankHead() const { return m_pTankHead; }
    qx::LabelBMFont* getBarSymbolsCollectedLabel() const { return m_pBarSymbolsCollectedLabel; }
    qx::LabelBMFont* getBarSymbolsGoalLabel() const { return m_pBarSymbolsGoalLabel; }
    // The goal popup while it is up (a child of the stage), else nullptr.
    qx::Node* getPersonalGoalWinLayer() const;

    // A picture of the machine's package; while the package is not on the device a stand-in of the given
    // size (design points) shows, logged once per name under the owner, so the tank and the popups keep
    // their layout and a missing picture is never asked of the image decoder.
    static qx::Sprite* themePicture(const std::string& file, const qx::Size& standIn, const char* owner);
    // A button of the machine's package pictures the same way (a stand-in of that size while they are not
    // on the device).
    static qx::MenuItem* themeButton(const std::string& normal, const std::string& pressed, qx::Ref* target,
                                     qx::SEL_MenuHandler selector, const qx::Size& standIn, const char* owner);

protected:
    BarStage() = default;

    // The tank's pictures and fonts of the theme (pictures by themePicture at their stand-in sizes); a
    // missing font falls back to the shared numbers font.
    qx::Sprite* tankPicture(const std::string& name);
    qx::LabelBMFont* tankLabel(const std::string& text, const std::string& font);
    // The point the tank's marker rests at for the stored count.
    virtual qx::Vec2 levelPoint();
    // The tank's fill picture (a vertical progress), its bar and its head, placed and added; a picture that is
    // missing leaves its member null.
    void loadTankFrame();
    // The part of a reset every tank shares: the label ticks stopped, the labels and the fill at the stored count.
    void resetTankFill();
    // The start of a raise by n: the fill grows to the stored count at kRaiseRate bar symbols a second and the
    // fill label ticks up; the raise's length in seconds.
    float beginTankRaise(int n);
    // The start of a drain by n: the fill sinks to the stored count at getDrainRate(); its length in seconds.
    float beginTankDrain(int n);
    // One label tick: false while the count is still moving; true (tick unscheduled, count at 0) at its end.
    bool countTankLabelsDown(qx::SEL_SCHEDULE tick);
    // A label tick's step: the count moves in `ticks` steps, all at once when there are none.
    static int tankLabelStep(int n, float ticks);
    // Every bar symbol among the 15 visible cells shoots at the target.
    void shootEachBarSymbolAt(const qx::Vec2& target);
    void stopTankSound();
    // The part of the collect after the prize is paid: flags, the held result display.
    void finishGoalCollect();
    // Puts a goal popup up on the stage (tagged, so getPersonalGoalWinLayer finds it), grows it in from 0.7 of
    // its size and plays the goal sound over faded music.
    void showGoalPopup(qx::Node* popup);

    bool m_bTankRaisedThisSpin = false;
    int m_nBarSymbolsCollected = 0;
    int m_nBarSymbolsGoal = 1500;
    int m_nLabelStep = 0;
    int m_nLabelCountRemaining = 0;
    qx::ProgressTimer* m_pTankProgress = nullptr;
    qx::Sprite* m_pTankBar = nullptr;
    qx::Sprite* m_pTankProgressHead = nullptr;
    qx::Sprite* m_pTankHead = nullptr;
    qx::LabelBMFont* m_pBarSymbolsCollectedLabel = nullptr;
    qx::Action* m_pDrainAction = nullptr;
    unsigned int m_nTankSoundId = 0;
    qx::Vec2 m_balanceLabelPosition;
    qx::LabelBMFont* m_pBarSymbolsGoalLabel = nullptr;
    qx::Action* m_pPulseAction = nullptr;
    bool m_bGoalReached = false;
    bool m_bSpecialWinThisSpin = false;
};
